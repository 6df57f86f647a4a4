// Every field kind written back reads as the same value: a scene's value, read, written and read
// again, is unchanged, and what is written is the canonical text.

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/content/ContentNode.h"
#include "engine/reflect/EventList.h"
#include "engine/reflect/Reflection.h"
#include "engine/assets/AssetRef.h"
#include "engine/ui/Sprite.h"
#include "support/Recorder.h"
#include "support/WorldFixture.h"

namespace {

enum class Pace { Slow, Fast };

// A reflected struct used as a field's value. A key the scene leaves out keeps its default and is
// still written: {max: 4} comes back as {min: 0, max: 4}.
struct Span {
  float min = 0;
  float max = 10;
  bool operator==(const Span&) const = default;
  static void Reflect(engine::TypeBuilder<Span>& t) { t.field("min", &Span::min).field("max", &Span::max); }
};

}  // namespace

// A specialization has to be declared in a namespace enclosing the primary template, so the
// unnamed namespace is closed around it. It must also precede the code below that reflects Pace.
template <>
struct engine::EnumNames<Pace> {
  static constexpr std::pair<Pace, std::string_view> kValues[] = {{Pace::Slow, "Slow"}, {Pace::Fast, "Fast"}};
};

namespace {

using testing_support::Recorder;

// A field of every kind, and an operation for every argument kind (Set is overloaded, int and
// float). Defaults differ from every value the table reads.
struct Fields : engine::Component {
  int Int = -1;
  float Float = -1;
  double Double = -1;
  bool Bool = false;
  std::string Text = "default";
  engine::Vec2 V2{-1};
  engine::Vec3 V3{-1};
  engine::Vec4 V4{-1};
  engine::Quat Rotation = engine::Euler(1, 2, 3);
  Pace Mode = Pace::Slow;
  Span Range;
  // One element rather than none, so that reading null as [] shows up as a change.
  std::vector<int> Counts{-1};
  engine::Ref<engine::GameObject> Object;
  engine::Ref<engine::Transform> Place;
  engine::Ref<Recorder> Listener;
  std::vector<engine::Ref<engine::GameObject>> Items;
  engine::AssetRef<engine::Sprite> Icon;
  engine::EventList Events;

  // The operations do nothing because no list is invoked here; only their names and parameter
  // types matter for reading and writing a call.
  void SetFlag(bool) {}
  void Set(int) {}
  void Set(float) {}
  void SetText(const std::string&) {}
  void SetPlace(engine::Transform*) {}

  // The names given here are the ones the case table and the scene text use. Each cast picks one
  // overload of Set, since &Fields::Set alone would be ambiguous.
  static void Reflect(engine::TypeBuilder<Fields>& t) {
    t.field("Int", &Fields::Int)
        .field("Float", &Fields::Float)
        .field("Double", &Fields::Double)
        .field("Bool", &Fields::Bool)
        .field("Text", &Fields::Text)
        .field("V2", &Fields::V2)
        .field("V3", &Fields::V3)
        .field("V4", &Fields::V4)
        .field("Rotation", &Fields::Rotation)
        .field("Mode", &Fields::Mode)
        .field("Range", &Fields::Range)
        .field("Counts", &Fields::Counts)
        .field("Object", &Fields::Object)
        .field("Place", &Fields::Place)
        .field("Listener", &Fields::Listener)
        .field("Items", &Fields::Items)
        .field("Icon", &Fields::Icon)
        .field("Events", &Fields::Events)
        .op("SetFlag", &Fields::SetFlag)
        .op("Set", static_cast<void (Fields::*)(int)>(&Fields::Set))
        .op("Set", static_cast<void (Fields::*)(float)>(&Fields::Set))
        .op("SetText", &Fields::SetText)
        .op("SetPlace", &Fields::SetPlace);
  }
};
// Registers the type during static initialization, before a test loads a scene that names Fields.
// Nothing reads the constant itself.
[[maybe_unused]] const bool kRegistered = engine::TypeRegistry::Instance().Add<Fields>("Fields");

// Content as flow text, strings in double quotes.
std::string Flow(const engine::ContentNode& n) {
  std::string text;
  switch (n.GetKind()) {
    case engine::ContentNode::Kind::Null: return "null";
    // The quotes keep a string apart from a number: Text holding "7" gives "7" in quotes, Int
    // gives bare digits. Without them the text could not show that the type was kept.
    case engine::ContentNode::Kind::Scalar: return n.Quoted() ? "\"" + std::string(n.Scalar()) + "\"" : std::string(n.Scalar());
    case engine::ContentNode::Kind::Sequence:
      for (const engine::ContentNode& item : n.Items()) text += (text.empty() ? "" : ", ") + Flow(item);
      return "[" + text + "]";
    case engine::ContentNode::Kind::Map:
      for (const auto& [key, value] : n.Entries()) text += (text.empty() ? "" : ", ") + std::string(key) + ": " + Flow(value);
      return "{" + text + "}";
  }
  return text;
}

// The fallback for types whose == is exact enough. The overloads below win over it for rotations,
// arguments, event lists and vectors.
template <class T>
bool Same(const T& a, const T& b) {
  return a == b;
}
// Rotations pass through Euler angles and back, so components may differ by rounding or by sign.
// With half-angle quaternions, -90 degrees about y has cosine and sine parts 0.707 and -0.707, and
// 270 degrees has -0.707 and 0.707: one rotation, yet unequal under ==.
bool Same(const engine::Quat& a, const engine::Quat& b) { return engine::Angle(a, b) < 0.01f; }
bool Same(const engine::Argument& a, const engine::Argument& b) {
  // Compares every value slot, not just the one `kind` selects, so a slot the argument does not
  // use must match as well.
  return a.kind == b.kind && a.boolValue == b.boolValue && a.intValue == b.intValue && a.floatValue == b.floatValue &&
         a.stringValue == b.stringValue && a.objectValue == b.objectValue;
}
// Looks at persistent calls only, in order. Listeners added in code have no scene text and play no
// part in a round trip.
bool Same(const engine::EventList& a, const engine::EventList& b) {
  if (a.PersistentCalls().size() != b.PersistentCalls().size()) return false;
  for (size_t i = 0; i < a.PersistentCalls().size(); ++i) {
    const engine::PersistentCall& x = a.PersistentCalls()[i];
    const engine::PersistentCall& y = b.PersistentCalls()[i];
    // Comparing `op` as well as the argument tells Set(int) from Set(float), which share a name.
    if (x.target != y.target || x.type != y.type || x.op != y.op || !Same(x.argument, y.argument)) return false;
  }
  return true;
}
template <class T>
bool Same(const std::vector<T>& a, const std::vector<T>& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (!Same(a[i], b[i])) return false;
  }
  return true;
}

// One row of the table: a field, a text to read into it, the text expected back, and how to
// compare two holders. `scene` is pasted inside a flow map, so it must be valid there.
struct Case {
  const char* field;
  const char* scene;      // the field's value as a scene file holds it
  const char* canonical;  // what writing it gives
  bool (*same)(const Fields& a, const Fields& b);
};

// Taking the member as a template argument makes each comparison a plain function, which fits the
// function pointer in Case whatever the field's type.
template <auto Member>
bool SameField(const Fields& a, const Fields& b) {
  return Same(a.*Member, b.*Member);
}

// GoogleTest finds this by argument-dependent lookup; without it a failing case would be shown as
// raw bytes.
void PrintTo(const Case& c, std::ostream* os) { *os << c.field << ": " << c.scene; }

class FieldCodecTest : public testing_support::WorldFixture, public ::testing::WithParamInterface<Case> {
 protected:
  // The sprite has to exist before a scene refers to it, so it is written before any Load; the
  // Icon cases name it.
  FieldCodecTest() { WriteAsset("ui/Lock.yaml", "Sprite: {name: Lock, width: 4, height: 4}\n"); }

  // Holder carries the case's scene value; Copy, when given, the written one.
  engine::Scene& Load(const std::string& name, const char* copy) {
    std::string yaml = "objects:\n  - name: Holder\n    components: [Fields: {" + std::string(GetParam().field) + ": " +
                       GetParam().scene + "}]\n";
    if (copy) yaml += "  - name: Copy\n    components: [Fields: {" + std::string(GetParam().field) + ": " + copy + "}]\n";
    // Room and Bed come after the objects that refer to them, so references must resolve to
    // objects listed later. Bed carries a Recorder for the Listener and Events cases.
    yaml += "  - name: Room\n    children:\n      - name: Bed\n        components: [Recorder: {}]\n";
    return LoadScene(name, yaml);
  }
  std::string Written(std::string_view path) {
    // The result of FindField is used unchecked, so a case's `field` must be a name registered in
    // Fields::Reflect.
    const engine::FieldInfo* field = engine::TypeRegistry::Instance().Find("Fields")->FindField(GetParam().field);
    return Flow(field->write(Object(path).GetComponent<Fields>()));
  }
};

// Goes round twice. The first scene turns the case's text into written text; the second holds the
// original in Holder and the written text in Copy, so both values exist side by side and
// references can be compared by the object they point at. This is why "." must be written as
// "Holder": read on Copy, "." would mean Copy itself.
TEST_P(FieldCodecTest, WrittenValueIsCanonicalAndReadsBackTheSame) {
  Load("First", nullptr);
  const std::string written = Written("Holder");
  EXPECT_EQ(written, GetParam().canonical);

  Load("Second", written.c_str());
  EXPECT_TRUE(GetParam().same(*Object("Holder").GetComponent<Fields>(), *Object("Copy").GetComponent<Fields>()))
      << "'" << written << "' reads back as another value";
  // Canonical text must reproduce itself: [90, 0, 330] is written as [90, 30, 0], and that is
  // written as [90, 30, 0] again.
  EXPECT_EQ(Written("Copy"), written) << "writing is not stable";
}

// In the gimbal lock rows only one combination of y and z matters. At x = 90 it is y - z, so 0 -
// 330 is -330, the same as 30; at x = -90 it is y + z, so 10 + 20 gives 30. A plain float field
// writes 3 without a point, but a float argument keeps 2.0, because the point is what selects the
// float overload. Test names add the index, as in Int0 and Float1, since fields repeat and names
// must be unique.
INSTANTIATE_TEST_SUITE_P(
    Kinds, FieldCodecTest,
    ::testing::Values(
        Case{"Int", "-12", "-12", SameField<&Fields::Int>},
        Case{"Float", "2.5", "2.5", SameField<&Fields::Float>},
        Case{"Float", "0.1", "0.1", SameField<&Fields::Float>},  // not 0.100000001
        Case{"Float", "3", "3", SameField<&Fields::Float>},
        Case{"Float", "1e-7", "1e-07", SameField<&Fields::Float>},
        Case{"Double", "0.1", "0.1", SameField<&Fields::Double>},
        Case{"Bool", "true", "true", SameField<&Fields::Bool>},
        Case{"Text", "Front desk", "\"Front desk\"", SameField<&Fields::Text>},
        Case{"Text", "\"7\"", "\"7\"", SameField<&Fields::Text>},  // stays a string
        Case{"Text", "null", "\"\"", SameField<&Fields::Text>},
        Case{"V2", "[1, -2.5]", "[1, -2.5]", SameField<&Fields::V2>},
        Case{"V3", "[0.1, 2, -3]", "[0.1, 2, -3]", SameField<&Fields::V3>},
        Case{"V4", "[1, 0, 0, 0.5]", "[1, 0, 0, 0.5]", SameField<&Fields::V4>},
        Case{"Rotation", "[30, 45, 60]", "[30, 45, 60]", SameField<&Fields::Rotation>},
        Case{"Rotation", "[0, -90, 0]", "[0, 270, 0]", SameField<&Fields::Rotation>},
        Case{"Rotation", "[0, 0, 0]", "[0, 0, 0]", SameField<&Fields::Rotation>},
        Case{"Rotation", "[90, 30, 0]", "[90, 30, 0]", SameField<&Fields::Rotation>},  // gimbal lock: y, not z
        Case{"Rotation", "[90, 0, 330]", "[90, 30, 0]", SameField<&Fields::Rotation>},  // the same rotation
        Case{"Rotation", "[-90, 10, 20]", "[270, 30, 0]", SameField<&Fields::Rotation>},
        Case{"Mode", "Fast", "Fast", SameField<&Fields::Mode>},
        Case{"Range", "{max: 4}", "{min: 0, max: 4}", SameField<&Fields::Range>},
        Case{"Counts", "[3, 1, 2]", "[3, 1, 2]", SameField<&Fields::Counts>},
        Case{"Counts", "null", "[]", SameField<&Fields::Counts>},
        Case{"Object", "Room", "\"Room\"", SameField<&Fields::Object>},
        Case{"Object", "null", "null", SameField<&Fields::Object>},
        Case{"Place", "Room/Bed", "\"Room/Bed\"", SameField<&Fields::Place>},
        Case{"Place", ".", "\"Holder\"", SameField<&Fields::Place>},  // the holder's own path
        Case{"Listener", "Room/Bed", "\"Room/Bed\"", SameField<&Fields::Listener>},
        Case{"Items", "[Room, Room/Bed]", "[\"Room\", \"Room/Bed\"]", SameField<&Fields::Items>},
        Case{"Icon", "ui/Lock.yaml", "\"ui/Lock.yaml\"", SameField<&Fields::Icon>},
        Case{"Icon", "null", "null", SameField<&Fields::Icon>},
        Case{"Events", "[]", "[]", SameField<&Fields::Events>},
        Case{"Events", "[{target: Room/Bed, call: Recorder.Ping}, {target: Room, call: GameObject.SetActive, arg: false}]",
             "[{target: \"Room/Bed\", call: Recorder.Ping}, {target: \"Room\", call: GameObject.SetActive, arg: false}]",
             SameField<&Fields::Events>},
        Case{"Events", "[{target: Room/Bed, call: Recorder.SetCount, arg: 7}]",
             "[{target: \"Room/Bed\", call: Recorder.SetCount, arg: 7}]", SameField<&Fields::Events>},
        Case{"Events", "[{target: Holder, call: Fields.Set, arg: 2.0}, {target: Holder, call: Fields.Set, arg: 2}]",
             "[{target: \"Holder\", call: Fields.Set, arg: 2.0}, {target: \"Holder\", call: Fields.Set, arg: 2}]",
             SameField<&Fields::Events>},  // the float overload stays the float one
        Case{"Events", "[{target: Holder, call: Fields.Set, arg: 0.25}]",
             "[{target: \"Holder\", call: Fields.Set, arg: 0.25}]", SameField<&Fields::Events>},
        Case{"Events", "[{target: Holder, call: Fields.SetFlag, arg: true}, {target: Holder, call: Fields.SetText, arg: 12}]",
             "[{target: \"Holder\", call: Fields.SetFlag, arg: true}, {target: \"Holder\", call: Fields.SetText, arg: \"12\"}]",
             SameField<&Fields::Events>},
        Case{"Events", "[{target: ., call: Fields.SetPlace, arg: Room/Bed}]",
             "[{target: \"Holder\", call: Fields.SetPlace, arg: \"Room/Bed\"}]", SameField<&Fields::Events>}),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.field) + std::to_string(info.index); });

}  // namespace
