#pragma once
// The reflection names a header needs to declare a table without writing it:
//
//   #include "engine/reflect/ReflectFwd.h"
//   class Door : public engine::Component {
//     static void Reflect(engine::TypeBuilder<Door>& t);   // written in Door.cpp
//   };
//
// The source that writes the table includes "engine/reflect/Reflection.h". A header that gives a
// field type its own codec includes "engine/reflect/FieldCodec.h"; one that only names an enum's
// values needs nothing more than this.

namespace engine {

class TypeInfo;
struct OpInfo;

template <class T>
class TypeBuilder;

// How one field type is read from and written to content (FieldCodec.h).
template <class T, class Enable = void>
struct FieldCodec;

// Enum fields read their names from a specialization:
//   template <> struct engine::EnumNames<Mode> {
//     static constexpr std::pair<Mode, std::string_view> kValues[] = {{Mode::A, "A"}, ...};
//   };
template <class E>
struct EnumNames;

}  // namespace engine

// Builds a unique name for a registration static (REGISTER_COMPONENT, REGISTER_ASSET).
#define WR_CONCAT_INNER(a, b) a##b
#define WR_CONCAT(a, b) WR_CONCAT_INNER(a, b)
