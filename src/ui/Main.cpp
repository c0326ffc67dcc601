#include "ui/Main.h"

#include "export/code_file_writers.h"
#include "settings/ini_file_exception.h"
#include "settings/parameter_table.h"
#include "settings/settings_store.h"
#include "ui/vcl/qt_text.h"
#include "ui/window_components.h"
#include "ui/window_fonts.h"

#include <QIcon>
#include <QScrollArea>
#include <QTimer>
#include <QWindow>

#include <iterator>

namespace tovelka {

TfrmMain* frmMain = nullptr;

namespace {

// The window's outer frame where it was laid out, in screen pixels.
constexpr int FormLeft = 199, FormTop = 69, FormWidth = 664, FormHeight = 671;

// Row N's check boxes stand at top 32 N, its other controls 8 pixels higher.
constexpr int RowPitch = 32;
constexpr int RowFieldRaise = 8;

std::vector<std::string> NumberTexts(int last) {
    std::vector<std::string> texts;
    for (int i = 0; i <= last; ++i) texts.push_back(std::to_string(i));
    return texts;
}

// Gives the window its icon once the window is first exposed, that is on the
// screen: rendering the SVG before would delay the window's appearance.
class TIconOnceShown : public QObject {
public:
    explicit TIconOnceShown(QWidget* window) : QObject(window), window_(window) { window->installEventFilter(this); }

    bool eventFilter(QObject* watched, QEvent* event) override {
        QWindow* handle = window_->windowHandle();
        if (watched == window_ && event->type() == QEvent::Show && handle) {
            handle->installEventFilter(this);
        } else if (watched == handle && event->type() == QEvent::Expose && handle->isExposed()) {
            window_->removeEventFilter(this);
            handle->removeEventFilter(this);
            QTimer::singleShot(0, this, [this] {
                window_->setWindowIcon(QIcon(":/tovelka.svg"));
                deleteLater();
            });
        }
        return false;
    }

private:
    QWidget* window_;
};

void SetIconOnceShown(QWidget* window) {
    new TIconOnceShown(window);
}

}  // namespace

TfrmMain::TfrmMain() {
    SetName("frmMain");
    const TSettingValues initial = InitialSettingValues();
    CreateComponents(initial);
    LayOut();
    for (std::size_t i = 0; i < initial.size(); ++i) ApplyValue(i, initial[i]);
    BindEvents();
}

// Creates the components in the window's own order: the order they are held
// in and the order their settings are written in.
void TfrmMain::CreateComponents(const TSettingValues& parameters) {
    const auto* other = std::begin(OtherWindowComponents);
    for (std::size_t created = 0;; ++created) {
        for (; other != std::end(OtherWindowComponents) && other->AfterParameters == created; ++other) {
            const std::string name(other->Name);
            switch (other->Class) {
                case TOtherComponentClass::Label: CreateComponent<TLabel>(name); break;
                case TOtherComponentClass::Button: CreateComponent<TButton>(name); break;
                case TOtherComponentClass::Memo: CreateComponent<TMemo>(name); break;
                case TOtherComponentClass::SaveDialog: CreateComponent<TSaveDialog>(name); break;
            }
        }
        if (created == parameters.size()) break;
        const TSettingValue& parameter = parameters[created];
        switch (parameter.Kind) {
            case TControlKind::CheckBox: parameters_.push_back(CreateComponent<TCheckBox>(parameter.Name)); break;
            case TControlKind::ComboBox: parameters_.push_back(CreateComponent<TComboBox>(parameter.Name)); break;
            case TControlKind::MaskEdit: parameters_.push_back(CreateComponent<TMaskEdit>(parameter.Name)); break;
            case TControlKind::RadioGroup: parameters_.push_back(CreateComponent<TRadioGroup>(parameter.Name)); break;
        }
    }
    restoredTexts_.resize(parameters_.size());
    auto find = [this]<class T>(T*& slot, const std::string& name) { slot = dynamic_cast<T*>(FindComponent(name)); };
    find(Label1, "Label1");
    find(Label2, "Label2");
    find(Label3, "Label3");
    find(Label4, "Label4");
    find(Label5, "Label5");
    find(Label6, "Label6");
    find(btnExit, "btnExit");
    find(mmCode, "mmCode");
    find(btnSaveBinary, "btnSaveBinary");
    find(btnSaveASCII, "btnSaveASCII");
    find(grpFormat, "grpFormat");
    find(SaveDialog1, "SaveDialog1");
    for (int i = 0; i < RowCount; ++i) {
        const std::string n = std::to_string(i + 1);
        find(chkEnabled[i], "chkEnabled" + n);
        find(chkToggle[i], "chkToggle" + n);
        find(cbSystem[i], "cbSystem" + n);
        find(cbCommand[i], "cbCommand" + n);
        find(mskDelay[i], "mskDelay" + n);
    }
}

void TfrmMain::LayOut() {
    SetCaption(std::string(InitialCaption));
    SetBounds(FormLeft, FormTop, FormWidth, FormHeight);
    // The fifty row controls show the form's font; the others set their own.
    // One font for the form resolves once instead of fifty times at start-up.
    SetFont(RowFont());
    SetIconOnceShown(Widget());

    struct Heading {
        TLabel* label;
        int left, width;
        const char* caption;
    };
    for (const Heading& h :
         {Heading{Label5, 24, 70, "Enabled"}, Heading{Label4, 112, 90, "Togglebit"}, Heading{Label1, 232, 60, "System"},
          Heading{Label2, 320, 70, "Command"}, Heading{Label3, 424, 100, "Delay (ms)"}}) {
        h.label->SetBounds(h.left, 0, h.width, 20);
        h.label->SetCaption(h.caption);
        h.label->SetFont(HeadingFont());
    }
    Label6->SetBounds(16, 592, 600, 20);
    Label6->SetCaption("Note: Generated code is automatically put onto the clipboard");
    Label6->SetFont(HeadingFont());

    const std::vector<std::string> systems = NumberTexts(31), commands = NumberTexts(127);
    for (int i = 0; i < RowCount; ++i) {
        const int row = i + 1;
        const int boxTop = RowPitch * row, fieldTop = boxTop - RowFieldRaise, firstTab = 5 * row - 4;
        chkEnabled[i]->SetBounds(48, boxTop, 24, 17);
        chkToggle[i]->SetBounds(144, boxTop, 24, 17);
        cbSystem[i]->SetBounds(232, fieldTop, 65, 24);
        cbCommand[i]->SetBounds(328, fieldTop, 65, 24);
        mskDelay[i]->SetBounds(424, fieldTop, 65, 24);

        cbSystem[i]->SetItems(systems);
        cbCommand[i]->SetItems(commands);

        const std::array<TControl*, 5> columns{chkEnabled[i], chkToggle[i], cbSystem[i], cbCommand[i], mskDelay[i]};
        for (int c = 0; c < 5; ++c) columns[c]->SetTabOrder(firstTab + c);
    }

    mmCode->SetBounds(144, 344, 401, 209);
    mmCode->SetTabOrder(52);
    mmCode->SetFont(CodeFont());

    grpFormat->SetBounds(16, 496, 121, 57);
    grpFormat->SetTabOrder(51);
    grpFormat->SetFont(ButtonFont());
    grpFormat->SetCaption("Generated format");
    grpFormat->SetItems({"Pronto", "Internal"});

    struct Push {
        TButton* button;
        int left, top, width, tabOrder;
        const char* caption;
    };
    for (const Push& p :
         {Push{btnSaveBinary, 240, 557, 97, 53, "Save as binary"},
          Push{btnSaveASCII, 352, 557, 97, 54, "Save as ASCII"}, Push{btnExit, 304, 616, 75, 0, "Exit"}}) {
        p.button->SetBounds(p.left, p.top, p.width, 25);
        p.button->SetTabOrder(p.tabOrder);
        p.button->SetCaption(p.caption);
        p.button->SetFont(ButtonFont());
    }
    NameForAccessibility();
}

// The row controls have no caption beside them (the column headings stand
// above), and the memo's heading is the note below it.
void TfrmMain::NameForAccessibility() {
    for (int i = 0; i < RowCount; ++i) {
        const QString row = QString("Row %1 ").arg(i + 1);
        chkEnabled[i]->Widget()->setAccessibleName(row + "enabled");
        chkToggle[i]->Widget()->setAccessibleName(row + "toggle bit");
        cbSystem[i]->Widget()->setAccessibleName(row + "system");
        cbCommand[i]->Widget()->setAccessibleName(row + "command");
        mskDelay[i]->Widget()->setAccessibleName(row + "delay in ms");
    }
    mmCode->Widget()->setAccessibleName("Generated code");
    grpFormat->Widget()->setAccessibleName("Generated format");
}

void TfrmMain::BindEvents() {
    OnCreate = [this](TObject* Sender) { FormCreate(Sender); };
    OnDestroy = [this](TObject* Sender) { FormDestroy(Sender); };
    // Each change also restarts the wait before the settings are saved.
    settingsSaveTimer_ = new QTimer(Widget());
    settingsSaveTimer_->setSingleShot(true);
    settingsSaveTimer_->setInterval(SettingsSaveDelayMs);
    QObject::connect(settingsSaveTimer_, &QTimer::timeout, settingsSaveTimer_, [this] {
        try {
            SaveSettingsFile();
        } catch (...) {
            // Said once, by the save at the end of the run.
        }
    });
    const TNotifyEvent parameterChange = [this](TObject* Sender) {
        settingsSaveTimer_->start();
        ParameterChange(Sender);
    };
    for (int i = 0; i < RowCount; ++i) {
        chkEnabled[i]->OnClick = parameterChange;
        chkToggle[i]->OnClick = parameterChange;
        cbSystem[i]->OnChange = parameterChange;
        cbCommand[i]->OnChange = parameterChange;
        mskDelay[i]->OnChange = parameterChange;
    }
    grpFormat->OnClick = parameterChange;
    btnSaveBinary->OnClick = [this](TObject* Sender) { btnSaveBinaryClick(Sender); };
    btnSaveASCII->OnClick = [this](TObject* Sender) { btnSaveASCIIClick(Sender); };
    btnExit->OnClick = [this](TObject* Sender) { btnExitClick(Sender); };
}

// Restoring values raises no change event; the code line is built once the
// whole file is applied, so the window opens showing the restored sequence.
// Without a settings file nothing is built and the clipboard stays untouched.
void TfrmMain::FormCreate(TObject* Sender) {
    TSettingValues values = InitialSettingValues();
    const std::string readPath = ChooseSettingsFiles(SettingsPlace()).ReadPath;
    const bool read = !readPath.empty() && LoadSettings(values, readPath);
    for (std::size_t i = 0; i < values.size(); ++i) ApplyValue(i, values[i]);
    if (read) ParameterChange(Sender);
}

void TfrmMain::FormDestroy(TObject*) {
    settingsSaveTimer_->stop();
    SaveSettingsFile();
}

void TfrmMain::SaveSettingsFile() {
    TSettingValues values = InitialSettingValues();
    for (std::size_t i = 0; i < values.size(); ++i) CollectValue(i, values[i]);
    const TSettingsFiles files = ChooseSettingsFiles(SettingsPlace());
    // An installed copy that knows no home folder has nowhere to save.
    if (files.SavePath.empty()) throw EIniFileException("Unable to write to $XDG_CONFIG_HOME/tovelka/TOVELKA.INI");
    if (files.SavesToUserFile) CreateSettingsFolders(files.SavePath);
    SaveSettings(values, files.SavePath);
}

// The controls were created from the same table as the values, so each is of
// its value's kind.
void TfrmMain::ApplyValue(std::size_t i, const TSettingValue& value) {
    TControl* control = parameters_[i];
    switch (value.Kind) {
        case TControlKind::CheckBox: static_cast<TCheckBox*>(control)->SetChecked(value.Checked); return;
        case TControlKind::RadioGroup: static_cast<TRadioGroup*>(control)->SetItemIndex(value.ItemIndex); return;
        case TControlKind::ComboBox: static_cast<TComboBox*>(control)->SetText(value.Text); break;
        case TControlKind::MaskEdit: static_cast<TMaskEdit*>(control)->RestoreEditText(value.Text); break;
    }
    // A control shows Unicode, so bytes that are not UTF-8 show as replacement characters.
    restoredTexts_[i].reset();
    if (ToStdString(ToQString(value.Text)) != value.Text)
        restoredTexts_[i] = TRestoredText{value.Text, ShownText(i, value.Kind)};
}

void TfrmMain::CollectValue(std::size_t i, TSettingValue& value) const {
    const TControl* control = parameters_[i];
    switch (value.Kind) {
        case TControlKind::CheckBox: value.Checked = static_cast<const TCheckBox*>(control)->Checked(); return;
        case TControlKind::RadioGroup: value.ItemIndex = static_cast<const TRadioGroup*>(control)->ItemIndex(); return;
        case TControlKind::ComboBox:
        case TControlKind::MaskEdit: break;
    }
    value.Text = ShownText(i, value.Kind);
    if (const std::optional<TRestoredText>& restored = restoredTexts_[i]; restored && restored->Shown == value.Text)
        value.Text = restored->Bytes;
}

// A combo box's Text, a masked edit's EditText.
std::string TfrmMain::ShownText(std::size_t i, TControlKind kind) const {
    if (kind == TControlKind::ComboBox) return static_cast<const TComboBox*>(parameters_[i])->Text();
    return static_cast<const TMaskEdit*>(parameters_[i])->EditText();
}

// Rebuilds the code line from every control. A text that is not a number
// stops it with the caption already set and the memo already empty.
void TfrmMain::ParameterChange(TObject*) {
    const int format = grpFormat->ItemIndex();
    if (const std::optional<std::string> caption = CaptionForFormat(format)) SetCaption(*caption);
    mmCode->Clear();
    const std::vector<TCodeRow> rows = ConvertRows(ReadRows());
    mmCode->Lines().Add(BuildCodeLine(format, rows).Line);
    mmCode->SelectAll();
    mmCode->CopyToClipboard();
}

std::vector<TRowTexts> TfrmMain::ReadRows() const {
    std::vector<TRowTexts> rows(RowCount);
    for (int i = 0; i < RowCount; ++i) {
        TRowTexts& row = rows[i];
        row.Enabled = chkEnabled[i]->Checked();
        if (!row.Enabled) continue;  // a disabled row's texts may be anything
        row.Command = cbCommand[i]->Text();
        row.Delay = mskDelay[i]->EditText();
        row.System = cbSystem[i]->Text();
        row.Toggle = chkToggle[i]->Checked();
    }
    return rows;
}

// The path to save to, or nothing when the memo is empty or the user cancels.
std::optional<std::string> TfrmMain::AskForSavePath() {
    if (mmCode->Lines().Count() == 0 || !SaveDialog1->Execute()) return std::nullopt;
    return SaveDialog1->FileName();
}

void TfrmMain::btnSaveBinaryClick(TObject*) {
    if (const std::optional<std::string> path = AskForSavePath())
        WriteBinaryCodeFile(mmCode->Lines().ToVector(), grpFormat->ItemIndex(), *path);
}

void TfrmMain::btnSaveASCIIClick(TObject*) {
    if (const std::optional<std::string> path = AskForSavePath()) WriteASCIICodeFile(mmCode->Lines().ToVector(), *path);
}

void TfrmMain::btnExitClick(TObject*) {
    Application->Terminate();
}

}  // namespace tovelka
