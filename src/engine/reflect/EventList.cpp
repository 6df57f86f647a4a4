/*
 * Runs the calls wired to a field and converts them from and to content. Read checks an entry's
 * shape, operation and constant argument at once, but looks up the objects it names in a callback
 * handed to the load context, so a call joins the list only after those lookups succeed. Between
 * the two steps a ParsedCall carries the type, the chosen overload and the argument. Invoke walks
 * the stored calls and then the run-time listeners, and Write turns the calls whose objects still
 * exist back into the form Read takes.
 */
#include "engine/reflect/EventList.h"

#include <optional>

#include "engine/core/GameObject.h"
#include "engine/core/SceneGraph.h"
#include "engine/core/Trace.h"
#include "engine/core/NearestNames.h"
#include "engine/reflect/FieldCodec.h"
#include "engine/reflect/TypeRegistry.h"

namespace engine {
namespace {
// A destroyed object argument gives an empty string rather than dropping the field, so the trace
// still shows that the call took an argument.
TraceValue TraceArgument(const Argument& arg) {
  switch (arg.kind) {
    case ArgKind::Bool: return arg.boolValue;
    case ArgKind::Int: return int64_t{arg.intValue};
    case ArgKind::Float: return double{arg.floatValue};
    case ArgKind::String: return arg.stringValue;
    case ArgKind::Object: {
      const Object* object = arg.objectValue.Get();
      return object ? object->Describe() : std::string();
    }
    case ArgKind::None: break;
  }
  return std::string();
}
}  // namespace

// Listeners already on this list are dropped and those of `other` are not taken over. Without the
// self-check, assigning a list to itself would lose its listeners.
EventList& EventList::operator=(const EventList& other) {
  if (this != &other) {
    calls_ = other.calls_;
    listeners_.Clear();
  }
  return *this;
}

void EventList::Invoke() {
  // One pass over both parts: a persistent call that changes the listeners changes the next pass.
  ListenerList<>::PassScope pass(listeners_);
  // Read by index with the count taken up front: a call may add persistent calls (and reallocate
  // them), which wait for the next Invoke.
  const size_t callCount = calls_.size();
  // The second test covers a call that shrinks the list, for example by assigning to it: with
  // three calls, if the first leaves one, i = 1 fails the test and the loop ends instead of
  // reading past the end.
  for (size_t i = 0; i < callCount && i < calls_.size(); ++i) {
    const PersistentCall& call = calls_[i];
    Object* target = call.target.Get();
    if (!target) continue;
    // Traced before the call runs, while the target is known to exist, since the call itself may
    // destroy it. The On() test also spares building the strings when tracing is off.
    if (call.trace && call.trace->On()) TraceCall(call, *target);
    call.op->call(target, call.argument);
  }
  listeners_.Invoke();
}

void EventList::TraceCall(const PersistentCall& call, const Object& target) {
  TraceFields fields{{"target", target.Describe()},
                     {"call", call.type->Name() + "." + call.op->name},
                     {"file", call.source.FileName()},
                     {"line", int64_t{call.source.line}}};
  if (call.op->arg != ArgKind::None) fields.emplace_back("arg", TraceArgument(call.argument));
  call.trace->Emit("call", std::move(fields));
}

ListenerId EventList::AddListener(std::function<void()> listener) { return listeners_.Add(std::move(listener)); }

void EventList::RemoveListener(ListenerId id) { listeners_.Remove(id); }

void EventList::RemoveAllListeners() { listeners_.Clear(); }

}  // namespace engine

namespace engine {
namespace {

// What the parsing steps fill in and the deferred callback keeps by value. The type and operation
// are not owned.
struct ParsedCall {
  const TypeInfo* type = nullptr;
  const OpInfo* op = nullptr;
  Argument argument;
};

// "Type.Operation" to the registered type and operation, or reports why not.
bool ParseCallName(const ContentNode& node, LoadContext& ctx, ParsedCall& out) {
  if (!node.IsScalar()) {
    ctx.Error(node, "expected 'Type.Operation' for call");
    return false;
  }
  const std::string_view text = node.Scalar();
  // The last dot splits the name, so "A.B.C" means operation "C" of type "A.B". The test below
  // refuses "Name", ".Op" and "Type.", which would leave one half empty.
  const size_t dot = text.rfind('.');
  if (dot == std::string_view::npos || dot == 0 || dot + 1 == text.size()) {
    ctx.Error(node, "expected 'Type.Operation' for call, found '" + std::string(text) + "'");
    return false;
  }
  const std::string_view typeName = text.substr(0, dot);
  const std::string_view opName = text.substr(dot + 1);
  out.type = TypeRegistry::Instance().Find(typeName);
  if (!out.type) {
    ctx.Error(node, "unknown component type '" + std::string(typeName) + "'" +
                        DidYouMean(typeName, TypeRegistry::Instance().Names(false)));
    return false;
  }
  // Finding one operation of this name is enough here; ChooseOverload picks among its overloads
  // once the argument is known.
  out.op = out.type->FindOp(opName);
  if (!out.op) {
    ctx.Error(node, std::string(typeName) + " has no operation '" + std::string(opName) + "'" +
                        DidYouMean(opName, out.type->OpNames()));
    return false;
  }
  return true;
}

// Whether a constant argument in content can be passed as `kind`.
bool Accepts(ArgKind kind, const ContentNode& arg) {
  switch (kind) {
    case ArgKind::Bool: return arg.AsBool().has_value();
    case ArgKind::Int: return arg.AsInt().has_value();
    case ArgKind::Float: return arg.AsNumber().has_value();
    case ArgKind::String:
    // A scalar is all that can be checked for an object: whether the path leads anywhere is known
    // only when it is resolved.
    case ArgKind::Object: return arg.IsScalar();
    case ArgKind::None: return false;
  }
  return false;
}

// Among overloads of one name, the one the content's argument selects: without an argument the
// one that takes none; with one, the first kind (bool, int, float, string, object) that takes it.
const OpInfo* ChooseOverload(const TypeInfo& type, const OpInfo& named, const ContentNode* arg) {
  if (!arg) {
    // If every overload needs an argument, the one already found is returned so that ReadArgument
    // can report the argument as missing.
    const OpInfo* none = type.FindOp(named.name, ArgKind::None);
    return none ? none : &named;
  }
  // The order decides: with int and float overloads, 2 goes to int and 2.5 to float. String comes
  // before object and takes the same scalars, so where both exist the string overload wins.
  for (ArgKind kind : {ArgKind::Bool, ArgKind::Int, ArgKind::Float, ArgKind::String, ArgKind::Object}) {
    const OpInfo* candidate = type.FindOp(named.name, kind);
    if (candidate && Accepts(kind, *arg)) return candidate;
  }
  for (const OpInfo& o : type.Ops()) {
    if (o.name == named.name && o.arg != ArgKind::None) return &o;  // reported as a mismatch
  }
  // Reached when no overload of this name takes an argument; ReadArgument then reports the one
  // given as surplus.
  return &named;
}

// Reads the constant argument for the operation's parameter kind (object arguments are resolved
// later). Reports a missing, surplus or mistyped argument.
bool ReadArgument(const ContentNode* arg, const ContentNode& call, const OpInfo& op, LoadContext& ctx,
                  Argument& out) {
  out.kind = op.arg;
  if (op.arg == ArgKind::None) {
    if (arg) ctx.Error(*arg, "operation '" + op.name + "' takes no argument");
    return !arg;
  }
  if (!arg) {
    ctx.Error(call, "operation '" + op.name + "' needs an argument of type " + op.argTypeName);
    return false;
  }
  auto mismatch = [&] {
    ctx.Error(*arg, "argument of operation '" + op.name + "' must be " + op.argTypeName + ", found " +
                        (arg->IsScalar() ? "'" + std::string(arg->Scalar()) + "'" : std::string(arg->KindName())) +
                        detail::QuoteHint(*arg, op.argTypeName));
    return false;
  };
  switch (op.arg) {
    case ArgKind::Bool:
      if (auto v = arg->AsBool()) {
        out.boolValue = *v;
        return true;
      }
      return mismatch();
    case ArgKind::Int:
      // The range is tested before narrowing, so 3000000000 is reported as a mismatch instead of
      // becoming some other int.
      if (auto v = arg->AsInt(); v && *v >= INT32_MIN && *v <= INT32_MAX) {
        out.intValue = static_cast<int>(*v);
        return true;
      }
      return mismatch();
    case ArgKind::Float:
      if (auto v = arg->AsNumber()) {
        out.floatValue = static_cast<float>(*v);
        return true;
      }
      return mismatch();
    case ArgKind::String:
      if (arg->IsScalar()) {
        out.stringValue = arg->Scalar();
        return true;
      }
      return mismatch();
    case ArgKind::Object:
      // The path stays in the node; the callback in Read turns it into objectValue.
      if (arg->IsScalar()) return true;
      return mismatch();
    case ArgKind::None: break;
  }
  return false;
}

// The argument as Read takes it back for the same overload; absent for an object argument that
// has been destroyed, which content cannot name.
std::optional<ContentNode> WriteArgument(const Argument& arg) {
  switch (arg.kind) {
    case ArgKind::Bool: return FieldCodec<bool>::Write(arg.boolValue);
    case ArgKind::Int: return FieldCodec<int>::Write(arg.intValue);
    case ArgKind::Float: {
      // "2" would select an int overload of the same name: a float argument always shows a point.
      ContentNode number = detail::Number(arg.floatValue);
      // 2.0f is first written as "2", which reads as an int, and so becomes "2.0"; 2.5f is left as
      // it is.
      if (number.AsInt()) return detail::Scalar(std::string(number.Scalar()) + ".0");
      return number;
    }
    case ArgKind::String: return FieldCodec<std::string>::Write(arg.stringValue);
    case ArgKind::Object:
      if (Object* object = arg.objectValue.Get()) return detail::WritePath(object);
      return std::nullopt;
    case ArgKind::None: break;
  }
  return std::nullopt;
}

}  // namespace

// Adds to `out` without clearing it, and a null node leaves it unchanged. A faulty entry is
// reported and skipped, so the entries after it still load.
void FieldCodec<EventList>::Read(const ContentNode& n, EventList& out, LoadContext& ctx) {
  if (n.IsNull()) return;
  if (!n.IsSequence()) {
    detail::ReportType(n, ctx, "an event list (a list of {target, call, arg})");
    return;
  }
  for (size_t i = 0; i < n.Items().size(); ++i) {
    const ContentNode& item = n.Items()[i];
    FieldScope scope(ctx, "[" + std::to_string(i) + "]");
    if (!item.IsMap()) {
      detail::ReportType(item, ctx, "a call ({target, call, arg})");
      continue;
    }
    for (const auto& [key, value] : item.Entries()) {
      // An unknown key is only reported: the call is still read from the keys that are known.
      if (key != "target" && key != "call" && key != "arg") ctx.Error(value, "unknown key '" + std::string(key) + "' in a call");
    }
    const ContentNode* target = item.Find("target");
    const ContentNode* call = item.Find("call");
    if (!target || !target->IsScalar()) {
      ctx.Error(item, "a call needs a target object path");
      continue;
    }
    if (!call) {
      ctx.Error(item, "a call needs 'call: Type.Operation'");
      continue;
    }
    ParsedCall parsed;
    if (!ParseCallName(*call, ctx, parsed)) continue;
    const ContentNode* arg = item.Find("arg");
    parsed.op = ChooseOverload(*parsed.type, *parsed.op, arg);
    if (!ReadArgument(arg, item, *parsed.op, ctx, parsed.argument)) continue;
    // The callback holds `out` by reference and the target and argument nodes by pointer, so the
    // list must stay at its address and the content must stay alive until the callback has run. It
    // is mutable because the object argument is filled into its own copy of `parsed`.
    ctx.ResolveLater([&out, parsed, source = item.Position(), target, arg](LoadContext& c) mutable {
      GameObject* object = c.ResolveObject(*target, target->Scalar());
      if (!object) return;
      // The path names a GameObject, while the operation runs on the part of it that has the
      // call's type; null means the object has no such part.
      Object* receiver = parsed.type->TargetOn(*object);
      if (!receiver) {
        c.Error(*target, "object '" + std::string(target->Scalar()) + "' has no " + parsed.type->Name());
        return;
      }
      if (parsed.op->arg == ArgKind::Object) {
        // ReadArgument has refused a call that takes an object and has no `arg`.
        const ContentNode& argNode = *arg;
        GameObject* argObject = c.ResolveObject(argNode, argNode.Scalar());
        if (!argObject) return;
        // Converts the named object to the parameter's own type, which Argument::objectValue must
        // already have when the operation is called.
        Object* value = parsed.op->resolveArg(*argObject);
        if (!value) {
          c.Error(argNode, "object '" + std::string(argNode.Scalar()) + "' has no " + parsed.op->argTypeName);
          return;
        }
        parsed.argument.objectValue = Ref<Object>(value);
      }
      // The source position and the trace are attached here for TraceCall, which reports the file
      // and line the call was written at.
      out.AddPersistentCall(PersistentCall{Ref<Object>(receiver), parsed.type, parsed.op, parsed.argument, source,
                                           &object->Graph().GetTrace()});
    });
  }
}

// Source position and trace are not written: Read sets both afresh from the new content and the
// resolved target.
ContentNode FieldCodec<EventList>::Write(const EventList& v) {
  ContentNode list = ContentNode::MakeSequence({});
  for (const PersistentCall& call : v.PersistentCalls()) {
    Object* target = call.target.Get();
    if (!target) continue;
    ContentNode item = ContentNode::MakeMap({});
    item.Set("target", detail::WritePath(target));
    item.Set("call", detail::Scalar(call.type->Name() + "." + call.op->name));
    if (call.op->arg != ArgKind::None) {
      std::optional<ContentNode> arg = WriteArgument(call.argument);
      // Leaves out the whole call, since the item is appended only at the end of the loop body.
      // Writing it without `arg` would make Read refuse it or choose another overload.
      if (!arg) continue;
      item.Set("arg", std::move(*arg));
    }
    list.Append(std::move(item));
  }
  return list;
}

}  // namespace engine
