/*
 * Keeps the registry of asset kinds and turns parsed files into typed assets. Load picks the kind
 * by C++ type, takes the file from the referring context's store and fills the asset under a
 * context of its own, then passes that context's problems on to the referrer. Check runs the same
 * body loading on a single file, but picks the kind by the name written in it.
 */
#include "engine/assets/AssetLoader.h"

#include <cassert>

#include "engine/reflect/Reflection.h"
#include "engine/assets/AssetStore.h"

namespace engine {
namespace {

std::vector<AssetLoader::Kind>& Kinds() {
  // Built on first use: registrations run from static initialisers in several .cpp files, whose
  // relative order the language leaves open.
  static std::vector<AssetLoader::Kind> kinds;
  return kinds;
}

// Reads one asset file from `store`. Assets are plain data: they cannot refer to scene objects.
class AssetContext final : public LoadContext {
 public:
  explicit AssetContext(AssetStore& store) : store_(store) {}

  void Error(const ContentNode& where, std::string message) override {
    const std::string field = FieldPath();
    diagnostics_.push_back(where.Problem(field.empty() ? message : field + ": " + message));
  }
  // There is no second step: a reference resolves at once, into the error below.
  void ResolveLater(std::function<void(LoadContext&)> resolve) override { resolve(*this); }
  GameObject* ResolveObject(const ContentNode& where, std::string_view) override {
    Error(where, "assets cannot refer to scene objects");
    return nullptr;
  }
  AssetStore* Assets() override { return &store_; }

  std::vector<ContentDiagnostic>& Diagnostics() { return diagnostics_; }

 private:
  AssetStore& store_;
  std::vector<ContentDiagnostic> diagnostics_;
};

// The asset's body after checking the file's shape ("Kind: {fields}").
const ContentNode* BodyOf(const ContentNode& file, const AssetLoader::Kind& kind, AssetContext& ctx) {
  // The body returned points into `file`, so the parsed document must outlive its use.
  if (!file.IsMap() || file.Entries().size() != 1) {
    ctx.Error(file, "expected one " + kind.name + " asset written as '" + kind.name + ": {fields}'");
    return nullptr;
  }
  const auto& [name, body] = file.Entries().front();
  if (name != kind.name) {
    ctx.Error(file, "expected a " + kind.name + " asset, found '" + std::string(name) + "'");
    return nullptr;
  }
  return &body;
}

std::shared_ptr<const void> LoadBody(const ContentNode& file, const AssetLoader::Kind& kind, AssetContext& ctx) {
  const ContentNode* body = BodyOf(file, kind, ctx);
  if (!body) return nullptr;
  auto asset = kind.load(*body, ctx);
  // The kind's loader returns an object even when fields failed to read, so the diagnostics
  // decide: one problem is enough to discard the asset.
  return ctx.Diagnostics().empty() ? asset : nullptr;
}

}  // namespace

void AssetLoader::Add(Kind kind) {
  assert(!FindKind(kind.name) && "an asset kind is registered twice: each REGISTER_ASSET must be unique");
  Kinds().push_back(std::move(kind));
}

// The pointer leads into the registry's vector; a later Add may reallocate it and leave the
// pointer dangling, so look kinds up after registration is done.
const AssetLoader::Kind* AssetLoader::FindKind(std::string_view name) {
  for (const Kind& k : Kinds()) {
    if (k.name == name) return &k;
  }
  return nullptr;
}

const AssetLoader::Kind* AssetLoader::FindKind(std::type_index type) {
  for (const Kind& k : Kinds()) {
    if (k.type == type) return &k;
  }
  return nullptr;
}

std::shared_ptr<const void> AssetLoader::Load(std::type_index type, std::string_view path, const ContentNode& where,
                                              LoadContext& ctx) {
  const Kind* kind = FindKind(type);
  assert(kind && "no asset kind for this type: add REGISTER_ASSET(Type) to its .cpp");
  // With NDEBUG the assert above vanishes, and this branch turns the missing kind into a load
  // error.
  if (!kind) {
    ctx.Error(where, "no asset loader is registered for this field's type");
    return nullptr;
  }
  const std::string what = kind->name + " '" + std::string(path) + "'";
  AssetStore* store = ctx.Assets();
  if (!store) {
    ctx.Error(where, "cannot load " + what + ": this content is read without an asset store");
    return nullptr;
  }
  const ContentNode* file = nullptr;
  try {
    file = &store->Read(path);
  } catch (const ContentError& e) {
    for (const ContentDiagnostic& d : e.Diagnostics()) {
      ctx.Error(where, "cannot load " + what + ": " + (d.line == 0 ? d.message : d.ToString()));
    }
    return nullptr;
  }
  // A fresh context, so that earlier problems in the referring content cannot discard this asset.
  // An asset referred to from inside this one reports here, so a broken inner asset fails the
  // outer one too.
  AssetContext assetCtx(*store);
  auto asset = LoadBody(*file, *kind, assetCtx);
  for (const ContentDiagnostic& d : assetCtx.Diagnostics()) ctx.Error(where, what + " is invalid: " + d.ToString());
  return asset;
}

std::vector<ContentDiagnostic> AssetLoader::Check(AssetStore& store, std::string_view path) {
  const ContentNode& file = store.Read(path);
  if (!file.IsMap() || file.Entries().size() != 1) return {};
  const Kind* kind = FindKind(file.Entries().front().first);
  if (!kind) return {};
  AssetContext ctx(store);
  LoadBody(file, *kind, ctx);
  return std::move(ctx.Diagnostics());
}

}  // namespace engine
