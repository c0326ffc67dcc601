#pragma once

#include "codegen/code_line.h"
#include "ui/vcl/vcl.h"

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace tovelka {

// The one window: ten rows of RC5 frame parameters, the layout choice, the
// generated code and the buttons that save it. All state lives in the
// controls; the handlers read what they need from them every time.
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

    void FormCreate(TObject* Sender);
    void FormDestroy(TObject* Sender);
    void ParameterChange(TObject* Sender);
    void btnSaveBinaryClick(TObject* Sender);
    void btnSaveASCIIClick(TObject* Sender);
    void btnExitClick(TObject* Sender);

private:
    void CreateComponents();
    void LayOut();
    void BindEvents();
    std::vector<TRowTexts> ReadRows() const;
    std::optional<std::string> AskForSavePath();
};

extern TfrmMain* frmMain;

}  // namespace tovelka
