#pragma once

#include "ui/vcl/component.h"

#include <functional>
#include <optional>
#include <string>

namespace tovelka {

// The save-file dialog: no title of its own, no filter, no default extension,
// no question before an existing file is replaced. It opens with the path
// chosen last; a cancelled dialog keeps that path.
class TSaveDialog : public TComponent {
public:
    // Stands in for the dialog: given the path chosen last, gives the chosen
    // path, or nothing for a cancelled dialog.
    using TPathProvider = std::function<std::optional<std::string>(const std::string& lastPath)>;

    TSaveDialog(TForm& owner, std::string name);

    // Shows the dialog modally; true when the user chose a file.
    bool Execute();

    // The path chosen last, in the file system's encoding; empty at first.
    const std::string& FileName() const { return fileName_; }

    // An empty provider brings the real dialog back.
    void SetPathProvider(TPathProvider provider) { pathProvider_ = std::move(provider); }

private:
    std::optional<std::string> AskForPath() const;

    std::string fileName_;
    TPathProvider pathProvider_;
};

}  // namespace tovelka
