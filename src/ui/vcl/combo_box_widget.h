#pragma once

#include <QComboBox>

namespace tovelka {

// An editable QComboBox that emits changed() once per keystroke, cut or paste
// that changes the edit text and once per choice of an item (mouse or arrow
// keys), never for a text or list the program sets. Typed text is never added
// to the items, there is no completion, and neither Enter nor leaving the
// field picks the item whose text was typed.
//
// The list follows the text: whenever the edit text equals an item, that item
// is the current one, so the arrow keys step from it and the dropped list
// opens on it. In the dropped list each arrow-key move chooses the item it
// lands on, as a mouse choice does.
class TComboBoxWidget : public QComboBox {
    Q_OBJECT
public:
    TComboBoxWidget();

    void showPopup() override;

protected:
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

signals:
    void changed();

private:
    void FollowText(const QString& text);

    bool listWatched_ = false;
    bool forwardingKey_ = false;
    // The item the arrow keys last chose in the open list: Enter on it closes
    // the list without choosing it a second time.
    int keyChosen_ = -1;
};

}  // namespace tovelka
