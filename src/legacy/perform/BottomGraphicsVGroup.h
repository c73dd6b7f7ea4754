#pragma once

#include "controls/widgets/MaterialCheckBox.h"
#include "controls/widgets/QTXTAFormItem.h"
#include "database/Transaction.h"
#include "platform/ui/CommitScheduler.h"

#include <QLabel>
#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

namespace qtx {

class PredefinedNoteStatements;

// One predefined note of the first-generation notes pane: a check box, the
// note's text beside it and an additional text below. Once the user has
// tapped the box or entered the additional text the row is touched for the
// rest of its life, and then gives the statements that store what it shows
// (the note written again, or removed with the record of its removal).
class BottomGraphicsVGroup : public QWidget
{
    Q_OBJECT

public:
    static constexpr QRgb EVEN_COLOR = 0xFFFFFF;
    static constexpr QRgb ODD_COLOR = 0xEEEEEE;

    BottomGraphicsVGroup(const PredefinedNoteStatements &statements, QWidget *parent = nullptr);

    void startChecked(bool flag);
    [[nodiscard]] bool isStartChecked() const { return m_startChecked; }

    [[nodiscard]] const QString &pnLabelTxt() const { return m_pnLabelTxt; }
    void setPnLabelTxt(const QString &text);
    [[nodiscard]] const QString &pnAddlNotes() const { return m_pnAddlNotes; }
    void setPnAddlNotes(const QString &text);
    void setBuCode(const QString &code) { m_buCode = code; }
    void setPnCode(const QString &code) { m_pnCode = code; }
    void setSecQuestionSeq(const QString &seq) { m_secQuestionSeq = seq; }

    // The row's position in its pane, which chooses its ground.
    int itemIndex = -1;

    [[nodiscard]] bool isChanged() const { return m_changed; }
    // Nothing for an untouched row.
    [[nodiscard]] QList<SqlStatement> getSQLStatement() const;

    [[nodiscard]] MaterialCheckBox *checkBox() const { return m_checkBox; }
    [[nodiscard]] QLabel *noteLabel() const { return m_noteLabel; }
    [[nodiscard]] QTXTAFormItem *addlNotes() const { return m_addlNotes; }

    void destroy();
    void validateNow() { m_commit.validateNow(); }

    [[nodiscard]] bool hasHeightForWidth() const override { return true; }
    [[nodiscard]] int heightForWidth(int width) const override;
    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    struct Layout {
        QRect checkBox;
        QRect note;
        QRect addl;
        int height = 0;
    };

    void commitProperties();
    void touched();
    [[nodiscard]] Layout measure(int width) const;
    void place();

    const PredefinedNoteStatements &m_statements;
    QString m_pnLabelTxt;
    QString m_pnAddlNotes;
    QString m_buCode;
    QString m_pnCode;
    QString m_secQuestionSeq;
    bool m_startChecked = false;
    bool m_changed = false;
    bool m_labelDirty = false;
    bool m_addlDirty = false;
    bool m_destroyed = false;
    double m_scale = 1;
    QPointer<MaterialCheckBox> m_checkBox;
    QPointer<QLabel> m_noteLabel;
    QPointer<QTXTAFormItem> m_addlNotes;
    CommitScheduler m_commit;
};

} // namespace qtx
