#pragma once
// ActivityManager: enables the activity of the level stored in "Activity" and keeps every other
// one off; raises "UnLocked_Activity" when the highest unlocked level is completed.

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/reflect/ReflectFwd.h"

namespace game {

class Activity;

struct ActivityData {
  int LevelIndex = 0;
  engine::Ref<Activity> m_Activity;
  static void Reflect(engine::TypeBuilder<ActivityData>& t);
};

class ActivityManager : public engine::Component {
 public:
  // `world`'s stored manager (plain form: no search); may be absent.
  static ActivityManager* Instance(engine::World& world);

  bool InitFromGameManager = true;
  std::vector<ActivityData> Activity;
  engine::Ref<engine::GameObject> env;

  void Init();
  void NextActivity();
  void NexActivityUnlock();
  void CurrentActivityComplete();
  // May be absent until an activity was selected.
  game::Activity* CurrentActivity() const { return currentActivity.Get(); }

  static void Reflect(engine::TypeBuilder<ActivityManager>& t);

 protected:
  void Awake() override;
  void Start() override;

 private:
  // "Activity = 4: no entry has LevelIndex 4 (levels 0–3)": the stored level selects nothing.
  std::string NoActivityMessage(int level) const;

  engine::Ref<game::Activity> currentActivity;
  bool initFromHub_ = false;
};

}  // namespace game
