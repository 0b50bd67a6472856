#include "run/RunContext.h"

namespace run {

std::string RunContext::ConfirmationCaption() const {
  return config.initname.empty() ? exeBaseName : config.initname;
}

}  // namespace run
