// dual_list.h - two lists side by side between which numbered items move: the selected items go
// to the end of the other list by the two buttons, a double click or the Enter key, in their list
// order; dragging moves the dragged items to where they are dropped, into the other list or
// within one. An item is never copied or lost. Window thread only.
#pragma once
#include <QGroupBox>
#include <vector>

class QLabel;
class QListWidget;
class QPushButton;

class DualList : public QGroupBox {
    Q_OBJECT
public:
    // The lists are named "<name>_left" and "<name>_right", their captions "<name>_left_label" and
    // "<name>_right_label", the buttons "<name>_to_right" and "<name>_to_left".
    DualList(QWidget* parent, const QString& name);

    QListWidget* left() const { return left_; }
    QListWidget* right() const { return right_; }
    QLabel* left_caption() const { return left_caption_; }
    QLabel* right_caption() const { return right_caption_; }
    QPushButton* to_right() const { return to_right_; }
    QPushButton* to_left() const { return to_left_; }

    // Each item shows its value and keeps it, so any value shows and comes back as it was.
    void set_items(const std::vector<int>& left, const std::vector<int>& right);
    std::vector<int> left_items() const;
    std::vector<int> right_items() const;
    // The selected items of `from` to the end of the other list, in their order in `from`.
    void move_selected(QListWidget* from);

private:
    QListWidget* other(const QListWidget* list) const { return list == left_ ? right_ : left_; }
    static std::vector<int> items_of(const QListWidget* list);

    QListWidget* left_;
    QListWidget* right_;
    QLabel* left_caption_;
    QLabel* right_caption_;
    QPushButton* to_right_;
    QPushButton* to_left_;
};
