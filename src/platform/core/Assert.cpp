#include "platform/core/Assert.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/core/Log.h"

namespace dh {

void ContractBroken(std::string_view module, std::string_view message, const char* file, int line) {
  Log::Error(module, std::string(message) + " (this is a bug)");
  if constexpr (kContractsAbort) {
    // Past a quiet log too: the stop must say why.
    std::fprintf(stderr, "%s:%d: broken contract in %.*s: %.*s\n", file, line, int(module.size()),
                 module.data(), int(message.size()), message.data());
    std::abort();
  }
}

}  // namespace dh
