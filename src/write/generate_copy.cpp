#include "write/generate_copy.h"

namespace velmora {

GenerateOutcome GenerateCopy(Workspace&, WindowPort& port, const std::string&)
{
    port.showMessage("Generate is not built yet.");
    return GenerateOutcome::FileFailed;
}

} // namespace velmora
