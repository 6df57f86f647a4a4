#pragma once
// The engine systems a running game has, in frame-loop order: physics, navigation, animation, the
// camera rig, the user interface, then the HTTP client (polled after the UI). Add them right after
// creating the World and before loading any scene, since components join their systems as they
// are enabled.

namespace engine {

class World;

// Recorded: requests are kept, never sent (engine/net/RecordingHttpClient.h), for tests and
// runs that must stay off the network. Live: sent with libcurl (engine/net/CurlHttpClient.h).
enum class Network { Recorded, Live };

void AddStandardSystems(World& world, Network network = Network::Recorded);

}  // namespace engine
