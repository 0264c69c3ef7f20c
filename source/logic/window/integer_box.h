// integer_box.h - the question of the script's ibox: a modal box with the caption "Wprowadź
// wartość ", the script's prompt as plain text and a whole 32-bit number. Made once with the page,
// so it is laid out and translated as every window is. Window thread only.
#pragma once
#include <QDialog>
#include <cstdint>

class QLabel;
class QPushButton;
class QSpinBox;

class IntegerBox final : public QDialog {
    Q_OBJECT
public:
    explicit IntegerBox(QWidget* parent);

    // The number accepted, or `default_value` when the box is cancelled.
    std::int32_t ask(const QString& prompt, std::int32_t default_value);

    QLabel* prompt = nullptr;
    QSpinBox* value = nullptr;
    QPushButton* accept_button = nullptr;
    QPushButton* reject_button = nullptr;
};
