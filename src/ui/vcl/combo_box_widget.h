#pragma once

#include <QComboBox>

namespace tovelka {

// An editable QComboBox that emits changed() once per keystroke, cut or paste
// that changes the edit text and once per choice of an item (mouse or arrow
// keys), never for a text or list the program sets. Typed text is never added
// to the items, there is no completion, and neither Enter nor leaving the
// field picks the item whose text was typed.
class TComboBoxWidget : public QComboBox {
    Q_OBJECT
public:
    TComboBoxWidget();

protected:
    void changeEvent(QEvent* event) override;

signals:
    void changed();
};

}  // namespace tovelka
