#pragma once
#include <string_view>

// A broken contract is a programmer error: a call the engine's rules forbid (adding to a
// compiled controller, advancing tweens from inside a tween). Every build logs one error line
// tagged with the module and "(this is a bug)"; a debug build then stops at it, so the fault
// shows where it happens, while a release build refuses the call and plays on. Expected
// failures (bad content, a corrupt save, a missing device) are not contracts: they log and
// return, and never assert.
//
//   if (!DH_ASSERT(!compiled_, "animator", "state added to a compiled controller")) return *this;
//
// Evaluates to whether the contract held; the message is only built when it did not.
#define DH_ASSERT(condition, module, message) \
  (static_cast<bool>(condition)               \
       ? true                                 \
       : (::dh::ContractBroken((module), (message), __FILE__, __LINE__), false))

namespace dh {

// Logs the broken contract and, unless NDEBUG is defined, aborts. Use DH_ASSERT.
void ContractBroken(std::string_view module, std::string_view message, const char* file, int line);

// True when broken contracts abort (a build without NDEBUG).
constexpr bool kContractsAbort =
#ifdef NDEBUG
    false;
#else
    true;
#endif

}  // namespace dh
