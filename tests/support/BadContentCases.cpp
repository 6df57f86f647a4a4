/*
 * Holds a table of faulty scene texts, each paired with the exact problem report that loading it
 * must give. The cases run from single components and fields through button calls and object paths
 * to YAML syntax, object keys and prefabs. Each text is meant to hold one fault, so that the
 * report expected is not hidden behind another. The expected text leaves out the file's name,
 * which lets a caller put its own in front.
 */
#include "support/BadContentCases.h"

namespace testing_support {

const std::vector<BadContentCase>& BadSceneCases() {
  // Suggestions are part of the expected text. 'Buton' must be answered with 'Button', and 'Lamb'
  // with both 'Lamp' and 'Lamps' but not their sibling 'Switch', while 'Nope' and 'Explode' are
  // near nothing and get no hint. Letter case counts: 'FontSize' and 'setactive' are errors, each
  // with a hint. Values are not converted either: `yes` and `1` are no bool, and a quoted "7" is
  // no float. A new case needs a name of its own that is valid as both a test name and a file
  // name.
  static const std::vector<BadContentCase> cases = {
      {"UnknownComponent", "objects:\n  - name: A\n    components: [Nope: {}]\n", ":3: A: unknown component type 'Nope'"},
      {"UnknownField", "objects:\n  - name: A\n    components:\n      - Text: {fontSiz: 3}\n",
       ":4: A: Text: unknown field 'fontSiz' (did you mean 'fontSize'?)"},
      // Misspelt names are answered with the nearest known ones.
      {"MisspeltComponent", "objects:\n  - name: A\n    components: [Buton: {}]\n",
       ":3: A: unknown component type 'Buton' (did you mean 'Button'?)"},
      {"MisspeltFieldCase", "objects:\n  - name: A\n    components: [Text: {FontSize: 3}]\n",
       ":3: A: Text: unknown field 'FontSize' (did you mean 'fontSize'?)"},
      {"MisspeltEnumValue", "objects:\n  - name: A\n    components: [Tween: {property: Alpah}]\n",
       ":3: A: Tween.property: expected one of Alpha, Scale, AnchoredPosition, found 'Alpah' (did you mean 'Alpha'?)"},
      {"MisspeltCallType",
       "objects:\n  - name: A\n    components:\n      - Button:\n          onClick: [{target: A, call: GameObjct.SetActive, arg: true}]\n",
       ":5: A: Button.onClick[0]: unknown component type 'GameObjct' (did you mean 'GameObject'?)"},
      {"MisspeltOperation",
       "objects:\n  - name: A\n    components:\n      - Button:\n          onClick: [{target: A, call: GameObject.setactive, arg: true}]\n",
       ":5: A: Button.onClick[0]: GameObject has no operation 'setactive' (did you mean 'SetActive'?)"},
      {"MisspeltPathObject",
       "objects:\n  - name: A\n    components:\n      - Button:\n          onClick: [{target: A/Lamb, call: GameObject.SetActive, arg: true}]\n"
       "    children:\n      - name: Lamp\n      - name: Lamps\n      - name: Switch\n",
       ":5: A: Button.onClick[0]: no object at path 'A/Lamb' (nothing named 'Lamb') (did you mean 'Lamp' or 'Lamps'?)"},
      {"WrongValueType", "objects:\n  - name: A\n    components:\n      - Text:\n          fontSize: many\n",
       ":5: A: Text.fontSize: expected int, found 'many'"},
      {"NotABool", "objects:\n  - name: A\n    active: yes\n", ":3: A: active: expected bool, found 'yes'"},
      {"EnabledNotABool", "objects:\n  - name: A\n    components: [Text: {enabled: 1}]\n",
       ":3: A: Text.enabled: expected bool, found '1'"},
      {"UnknownOperation",
       "objects:\n  - name: A\n    components:\n      - Button:\n          onClick:\n            - {target: A, call: Text.Explode}\n",
       ":6: A: Button.onClick[0]: Text has no operation 'Explode'"},
      {"ArgumentOfWrongType",
       "objects:\n  - name: A\n    components:\n      - Button:\n          onClick:\n"
       "            - {target: A, call: GameObject.SetActive, arg: \"7\"}\n",
       ":6: A: Button.onClick[0]: argument of operation 'SetActive' must be bool, found '7'"},
      {"NumberArgumentOfWrongType",
       "objects:\n  - name: A\n    components:\n      - Button:\n          onClick:\n"
       "            - {target: A, call: Slider.SetValue, arg: \"7\"}\n",
       ":6: A: Button.onClick[0]: argument of operation 'SetValue' must be float, found '7'"},
      {"MissingArgument",
       "objects:\n  - name: A\n    components:\n      - Button:\n          onClick:\n            - {target: A, call: GameObject.SetActive}\n",
       ":6: A: Button.onClick[0]: operation 'SetActive' needs an argument of type bool"},
      {"UnresolvedReference",
       "objects:\n  - name: A\n    components:\n      - Button:\n          onClick:\n"
       "            - {target: Nowhere/Else, call: GameObject.SetActive, arg: true}\n",
       ":6: A: Button.onClick[0]: no object at path 'Nowhere/Else'"},
      {"TargetWithoutTheComponent",
       "objects:\n  - name: A\n    components:\n      - Button:\n          onClick:\n"
       "            - {target: B, call: Text.SetText, arg: hello}\n  - name: B\n",
       ":6: A: Button.onClick[0]: object 'B' has no Text"},
      {"AmbiguousPath",
       "objects:\n  - name: A\n    components:\n      - Button:\n          onClick: [{target: B, call: GameObject.SetActive, arg: true}]\n"
       "  - name: B\n  - name: B\n",
       ":5: A: Button.onClick[0]: path 'B' is ambiguous: 2 objects are named 'B'"},
      {"DuplicateKey", "objects:\n  - name: A\n    name: B\n", ":3: duplicate key 'name'"},
      {"UnterminatedQuote", "objects:\n  - name: \"A\n", ":2: quoted string is never closed"},
      {"YamlSyntax", "objects:\n  - name: A\n   bad: [\n", ":3: YAML syntax: did not find expected '-' indicator"},
      {"MissingName", "objects:\n  - tag: Player\n", ":2: an object needs a name"},
      {"SlashInName", "objects:\n  - name: Ward/Bed\n", ":2: object name 'Ward/Bed' contains '/'"},
      {"UnknownObjectKey", "objects:\n  - name: A\n    colour: red\n", ":3: A: unknown key 'colour'"},
      {"UnknownLayer", "objects:\n  - name: A\n    layer: Nope\n", ":3: A: unknown layer 'Nope'"},
      {"BadVector", "objects:\n  - name: A\n    transform: {position: [1, 2]}\n",
       ":3: A: transform.position: expected Vector3 ([3 numbers])"},
      {"MissingPrefab", "objects:\n  - prefab: prefabs/None.yaml\n", ":2: prefab 'prefabs/None.yaml': asset not found"},
      {"PrefabPathEscapes", "objects:\n  - prefab: ../../etc/passwd\n",
       ":2: prefab '../../etc/passwd': asset path '../../etc/passwd' must not climb out with '..'"},
  };
  // The table is static, so the reference stays good for the rest of the program and callers may
  // keep pointers to its entries.
  return cases;
}

// GoogleTest finds this overload through the namespace of its argument, so it has to stay beside
// the type. With it a failing parameterised test shows the case's name instead of the bytes of the
// struct.
void PrintTo(const BadContentCase& c, std::ostream* os) { *os << c.name; }

}  // namespace testing_support
