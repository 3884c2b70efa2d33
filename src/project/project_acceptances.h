#pragma once

// The translator's acceptances of warnings, kept in velmora.db: they outlive the run
// that made them, and stay each translator's own.

#include <map>
#include <string>

#include "project/project_database.h"
#include "session/check_acceptances.h"

namespace velmora {

class ProjectAcceptances final : public CheckAcceptances {
public:
    explicit ProjectAcceptances(ProjectOptions options) : options_(std::move(options)) {}

    // The reason velmora.db gave when it could not keep the acceptance.
    [[nodiscard]] std::optional<FileError> accept(const CheckAcceptance& acceptance) override;
    // Nothing when velmora.db cannot be read: no warning counts as accepted then.
    [[nodiscard]] AcceptedChecks accepted(std::string_view script) const override;
    // Every script's acceptances in one read, for a command over many scripts; a script
    // with none is not there.
    [[nodiscard]] std::map<std::string, AcceptedChecks, std::less<>> acceptedByScript() const;
    // A damaged velmora.db that a read set aside: the one message that says so and that
    // the history was lost, for the command to pass on.
    [[nodiscard]] const std::optional<std::string>& historyLost() const { return historyLost_; }

private:
    ProjectOptions options_;
    mutable std::optional<std::string> historyLost_;
};

} // namespace velmora
