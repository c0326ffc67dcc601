#pragma once

#include "codegen/code_line.h"
#include "settings/setting_value.h"
#include "settings/settings_location.h"
#include "ui/vcl/vcl.h"

#include <array>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

class QTimer;

namespace tovelka {

// The one window: ten rows of RC5 frame parameters, the layout choice, the
// generated code and the buttons that save it. All state lives in the
// controls; the handlers read what they need from them every time. The
// parameter controls' values come from the settings file at creation and go
// back to it at destruction.
class TfrmMain : public TForm {
public:
    TfrmMain();

    TLabel* Label1;
    TLabel* Label2;
    TLabel* Label3;
    TLabel* Label4;
    TLabel* Label5;
    TLabel* Label6;
    TButton* btnExit;
    TMemo* mmCode;
    TButton* btnSaveBinary;
    TButton* btnSaveASCII;
    TRadioGroup* grpFormat;
    TSaveDialog* SaveDialog1;
    // Row N's controls (chkEnabled1 ... chkEnabled10) at index N - 1.
    std::array<TCheckBox*, RowCount> chkEnabled;
    std::array<TCheckBox*, RowCount> chkToggle;
    std::array<TComboBox*, RowCount> cbSystem;
    std::array<TComboBox*, RowCount> cbCommand;
    std::array<TMaskEdit*, RowCount> mskDelay;

    // What decides where the settings are read at creation and saved at
    // destruction: the file system as it stands, unless a test puts in its own.
    std::function<TSettingsPlaceFacts()> SettingsPlace = [] { return ObserveSettingsPlace(); };

    // How long the settings wait after the last change before they are saved
    // while the window runs, so that a lost display, a crash or SIGKILL loses
    // at most that much; the save at the end of the run still follows.
    static constexpr int SettingsSaveDelayMs = 1000;

    void FormCreate(TObject* Sender);
    void FormDestroy(TObject* Sender);
    void ParameterChange(TObject* Sender);
    void btnSaveBinaryClick(TObject* Sender);
    void btnSaveASCIIClick(TObject* Sender);
    void btnExitClick(TObject* Sender);

private:
    // A restored text that the control shows otherwise, as its bytes are not
    // UTF-8: what the file held and what the control made of it.
    struct TRestoredText {
        std::string Bytes;
        std::string Shown;
    };

    void CreateComponents(const TSettingValues& parameters);
    void LayOut();
    // Names each control that shows no caption of its own for screen readers.
    void NameForAccessibility();
    void BindEvents();
    // Sets parameter control i (in the order of InitialSettingValues()) to the
    // value, raising nothing; CollectValue reads it back into the value.
    void ApplyValue(std::size_t i, const TSettingValue& value);
    void CollectValue(std::size_t i, TSettingValue& value) const;
    std::string ShownText(std::size_t i, TControlKind kind) const;
    std::vector<TRowTexts> ReadRows() const;
    std::optional<std::string> AskForSavePath();
    // Saves every parameter control where SettingsPlace says; throws as
    // SaveSettings does.
    void SaveSettingsFile();

    QTimer* settingsSaveTimer_ = nullptr;

    std::vector<TControl*> parameters_;
    // While a control still shows what a restored text turned into, the file
    // gets back the very bytes it was read from.
    std::vector<std::optional<TRestoredText>> restoredTexts_;
};

extern TfrmMain* frmMain;

}  // namespace tovelka
