#pragma once

#include <QStringList>
#include <QWidget>

class QComboBox;
class QLabel;

namespace qtx {

// The activation screen's language choice: a caption over a list of labels
// with a prompt while nothing is chosen. It stands in for the captioned touch
// drop-down until that control is in the tree; the screen talks to it only
// through this small surface.
class LanguageChooser : public QWidget
{
    Q_OBJECT

public:
    explicit LanguageChooser(QWidget *parent = nullptr);

    void setCaption(const QString &caption);
    [[nodiscard]] QString caption() const;
    void setPrompt(const QString &prompt);
    void setLabels(const QStringList &labels);
    // -1 shows the prompt.
    void setSelectedIndex(int index);
    [[nodiscard]] int selectedIndex() const;
    [[nodiscard]] QComboBox *list() const { return m_list; }

Q_SIGNALS:
    // A person chose a row.
    void itemSelected(int index);

private:
    QLabel *m_caption = nullptr;
    QComboBox *m_list = nullptr;
};

} // namespace qtx
