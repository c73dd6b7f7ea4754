#pragma once

#include "answers/PerformAnswerVO.h"
#include "answers/widgets/NumericAnswer.h"
#include "answers/widgets/QTXToggle.h"
#include "answers/widgets/QTXToggleItem.h"
#include "controls/widgets/MobileDropDown.h"
#include "controls/widgets/QTXMobileLabeTA.h"
#include "platform/ui/CommitScheduler.h"

#include <QPointer>
#include <QVariantMap>
#include <QWidget>

#include <optional>

namespace qtx {

class Database;

// The input of one question's answer, by its answer type: option tiles
// ("RADIO"), a touch drop-down of the untranslated texts ("DROPDOWN"), the
// numeric stepper ("NUMERIC") or a captioned text area ("NARRATIVE"). A pick
// of an option sends the bubbling "answerChange" (AnswerControlEvent) with
// the option's detail, colours and non-conformance; the host copies the
// option row (answerOption()) into its question row. The text area's
// "inputChange" and the drop-down's menu events pass up to the host; the
// stepper tells no one, the host asks it. The control writes nothing.
//
// New answer data replaces the input at the next commit; "layoutComplete"
// (bubbling) follows the first layout pass after the answer type changed.
class AnswerControl : public QWidget
{
    Q_OBJECT

public:
    static constexpr QLatin1StringView ANSWER_CHANGE{"answerChange"};
    static constexpr QLatin1StringView LAYOUT_COMPLETE{"layoutComplete"};
    static constexpr QLatin1StringView ANSWER_CAPTION{"Answer"};
    static constexpr QLatin1StringView DROP_DOWN_PROMPT{"Select"};

    // What the host kept of the question row when it handed the data over;
    // the control never reads it.
    struct SavedValues {
        QString answerText;
        QString qaSeq;
        QString nc;
        QString critical;
        QString level;
        QString na;
    };

    explicit AnswerControl(Database &db, QWidget *parent = nullptr);
    ~AnswerControl() override;

    [[nodiscard]] const std::optional<PerformAnswerVO> &answerData() const { return m_answerData; }
    void setAnswerData(const PerformAnswerVO &data);
    [[nodiscard]] const QString &answerType() const { return m_answerType; }
    void setAnswerType(const QString &type);
    // The option row picked last (a tile's option, or the drop-down's row).
    [[nodiscard]] const QVariantMap &answerOption() const { return m_answerOption; }
    // For "RADIO", the tile picked last.
    [[nodiscard]] QTXToggleItem *answerTile() const { return m_answerTile; }
    [[nodiscard]] int itemsHeight() const { return m_itemsHeight; }
    [[nodiscard]] int lblWidth() const { return m_lblWidth; }
    void setLblWidth(int width);
    // A caption the host puts left of the input; the control never fills it.
    [[nodiscard]] QWidget *ansLabel() const { return m_ansLabel; }
    void setAnsLabel(QWidget *label);

    SavedValues savedValues;

    // Removes the input present; the type, the pick and the saved values stay.
    void resetAnswerComp();

    [[nodiscard]] QTXToggle *toggle() const { return m_toggle; }
    [[nodiscard]] MobileDropDown *dropDown() const { return m_dropDown; }
    [[nodiscard]] NumericAnswer *numericAnswer() const { return m_numeric; }
    [[nodiscard]] QTXMobileLabeTA *textArea() const { return m_textArea; }
    [[nodiscard]] QWidget *input() const;
    void validateNow();

    [[nodiscard]] bool hasHeightForWidth() const override { return true; }
    [[nodiscard]] int heightForWidth(int width) const override;
    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void commitProperties();
    void rebuild();
    void buildToggle(const QList<QVariantMap> &options);
    void buildDropDown(const QList<QVariantMap> &options);
    void buildNumeric();
    void buildTextArea();
    void tilePicked();
    void dropDownPicked(int index);
    void announcePick(const QVariant &optionSeq);
    void place();
    [[nodiscard]] int inputHeight(int width) const;
    void setItemsHeight(int height);

    Database &m_db;
    std::optional<PerformAnswerVO> m_answerData;
    QString m_answerType;
    QVariantMap m_answerOption;
    QPointer<QTXToggleItem> m_answerTile;
    int m_itemsHeight = 0;
    int m_lblWidth = -1;
    QPointer<QWidget> m_ansLabel;
    double m_scale = 1;

    QPointer<QTXToggle> m_toggle;
    QPointer<MobileDropDown> m_dropDown;
    QPointer<NumericAnswer> m_numeric;
    QPointer<QTXMobileLabeTA> m_textArea;

    bool m_dataDirty = false;
    bool m_typeChanged = false;
    bool m_inPlace = false;
    CommitScheduler m_commit;
};

} // namespace qtx
