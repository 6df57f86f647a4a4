#pragma once
// AssetLoader: typed assets read from YAML files under content/assets, one loader per asset kind.
// The engine registers six kinds (sprites, audio clips, materials, timelines, animator
// controllers, avatars); the game adds its own (the characters' grounders and abilities).
//
// An asset file holds one asset, written like a component: its kind, then its fields.
//   Sprite: {name: Lock, width: 128, height: 128}
// A kind registers once, next to its type, with REGISTER_ASSET(Type). Plain reflected structs
// need nothing more: their table reads the fields. A struct may add
//   static void Validate(const T& asset, const ContentNode& body, LoadContext& ctx);
// to reject values its table cannot (a zero size), and
//   static void Resolve(T& asset);
// to prepare it for use once read (names turned into indices, say).
//
// Where files come from: the asset store of the loader reading the referring content (a World's
// SceneLoader, or the content checker's own); an asset that refers to another asset reads it
// from the store it came from.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "engine/content/ContentNode.h"
#include "engine/reflect/LoadContext.h"
#include "engine/reflect/FieldCodec.h"

namespace engine {

class AssetStore;

class AssetLoader {
 public:
  using LoadFunction = std::function<std::shared_ptr<const void>(const ContentNode& body, LoadContext& ctx)>;
  struct Kind {
    std::string name;
    std::type_index type;
    LoadFunction load;  // fills a new asset from the body; problems go to ctx
  };

  template <class T>
  static bool Register(std::string_view kindName);
  // Absent when no kind of that name / type is registered.
  static const Kind* FindKind(std::string_view name);
  static const Kind* FindKind(std::type_index type);

  // Reads the asset at `path` (relative to content/assets) as a `type`. Every problem, in the
  // referring content or inside the asset file, is reported through `ctx` at `where`, the node
  // that names the path. Absent when there was any.
  static std::shared_ptr<const void> Load(std::type_index type, std::string_view path, const ContentNode& where,
                                          LoadContext& ctx);
  // The problems of the asset file at `path`, when it holds a registered kind; none for files of
  // other kinds. Throws ContentError when the file cannot be read at all.
  static std::vector<ContentDiagnostic> Check(AssetStore& store, std::string_view path);

 private:
  static void Add(Kind kind);
};

template <class T>
bool AssetLoader::Register(std::string_view kindName) {
  static_assert(ReflectedStruct<T>, "an asset kind is a struct with a static Reflect(TypeBuilder<T>&)");
  Add(Kind{std::string(kindName), typeid(T), [](const ContentNode& body, LoadContext& ctx) -> std::shared_ptr<const void> {
             auto asset = std::make_shared<T>();
             FieldCodec<T>::Read(body, *asset, ctx);
             if constexpr (requires { T::Validate(*asset, body, ctx); }) T::Validate(*asset, body, ctx);
             if constexpr (requires { T::Resolve(*asset); }) T::Resolve(*asset);
             return asset;
           }});
  return true;
}

}  // namespace engine

// Registers an asset kind under its type's name. Place it in the type's .cpp.
#define REGISTER_ASSET(Type) \
  [[maybe_unused]] static const bool WR_CONCAT(kAssetRegistered_, __LINE__) = ::engine::AssetLoader::Register<Type>(#Type)
