#pragma once
// ActivityManager: enables the activity of the level stored in "Activity" and keeps every other
// one off; raises "UnLocked_Activity" when the highest unlocked level is completed.

#include <string>
#include <vector>

#include "engine/reflect/ReflectFwd.h"
#include "game/hub/HubManager.h"

namespace game {

class Activity;

struct ActivityData {
  int LevelIndex = 0;
  engine::Ref<Activity> m_Activity;
  static void Reflect(engine::TypeBuilder<ActivityData>& t);
};

// Instance(world): `world`'s stored manager (plain form: no search); may be absent.
class ActivityManager : public HubManager<ActivityManager, engine::InstanceRead::Plain> {
 public:
  bool InitFromGameManager = true;
  std::vector<ActivityData> Activity;
  engine::Ref<engine::GameObject> env;

  void Init();
  void NextActivity();
  void NexActivityUnlock();
  void CurrentActivityComplete();
  // May be absent until an activity was selected.
  game::Activity* CurrentActivity() const { return currentActivity_.Get(); }

  static void Reflect(engine::TypeBuilder<ActivityManager>& t);

 protected:
  // Activates env, then claims Instance and registers Init (HubManager).
  void Awake() override;

 private:
  // "Activity = 4: no entry has LevelIndex 4 (levels 0–3)": the stored level selects nothing.
  std::string NoActivityMessage(int level) const;

  engine::Ref<game::Activity> currentActivity_;
};

}  // namespace game
