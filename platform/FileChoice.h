// A file dialog of the desktop that runs beside the editor: started by the back-end, asked at each
// idle for its answer. Destroying it closes the dialog and drops whatever it would have answered.
#pragma once
#include <string>

namespace velda::platform {

class FileChoice {
public:
    enum class State {
        waiting,    // the dialog is open
        chosen,     // path() holds the chosen file
        cancelled,  // the user closed the dialog without a choice
        failed,     // the desktop could not show a dialog: the toolkit draws its own
    };
    virtual ~FileChoice() = default;
    // Never blocks.
    virtual State poll() = 0;
    virtual const std::string& path() const = 0;
};

}  // namespace velda::platform
