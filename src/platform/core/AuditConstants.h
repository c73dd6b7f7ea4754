#pragma once

#include <QObject>
#include <QString>

namespace qtx {

// The shared vocabulary and the running device's state. The constants never
// change; the device state is filled in at start and on every resize, and
// the observable members announce each change through the notifier.
class AuditConstants : public QObject
{
    Q_OBJECT

public:
    // The one notifier of the observable members.
    static AuditConstants &notifier();

    static int APP_WIDTH();
    static void setAppWidth(int width);
    static int APP_HEIGHT();
    static void setAppHeight(int height);
    static double APP_SCALE_FACTOR();
    static void setAppScaleFactor(double factor);
    static QString APP_ORIENTATION();
    static void setAppOrientation(const QString &orientation);
    static int DEVICE_TYPE();
    static void setDeviceType(int type);
    static bool IS_SYNC_FROM_HOME();
    static void setSyncFromHome(bool fromHome);
    static double QUESTION_PADDING();
    static void setQuestionPadding(double padding);
    static double ANSWER_BTN_HEIGHT();
    static bool _IS_DETAIL_QUESTION_VIEW();
    static bool IS_POP_OVER_VIEW_OPEN();
    static void setPopOverViewOpen(bool open);

    // Puts the device state back to what it is before the application starts.
    static void resetDeviceState();

    static inline const QString LANDSCAPE_MODE = QStringLiteral("LANDSCAPE");
    static inline const QString PORTRAIT_MODE = QStringLiteral("PORTRAIT");
    static inline const QString DIR_LEFT = QStringLiteral("left");
    static inline const QString DIR_RIGHT = QStringLiteral("right");
    static inline const QString DIR_UP = QStringLiteral("up");
    static inline const QString DIR_DOWN = QStringLiteral("down");

    static inline const QString NORMAL_MODE = QStringLiteral("INITIAL");
    static inline const QString SWITCH_MODE = QStringLiteral("SWITCH");
    static inline const QString VERIFY_MODE = QStringLiteral("VERIFY");
    static inline const QString SET_MODE = QStringLiteral("SET");
    static inline const QString RESET_MODE = QStringLiteral("RESET");

    static inline const QString NARRATIVE_ANSWER = QStringLiteral("NARRATIVE");
    static inline const QString DROPDOWN_ANSWER = QStringLiteral("DROPDOWN");
    static inline const QString RADIO_ANSWER = QStringLiteral("RADIO");
    static inline const QString NUMERIC_ANSWER = QStringLiteral("NUMERIC");
    static inline const QString NOTES_COMP = QStringLiteral("NOTES_COMP");
    static inline const QString IN_NOTES_COMP = QStringLiteral("IN_NOTES_COMP");
    static inline const QString ANSWER_COMP = QStringLiteral("ANSWER_COMP");

    static inline const QString SECTION_CRITICAL_TYPE = QStringLiteral("CRITICAL");
    static inline const QString SECTION_CA_TYPE = QStringLiteral("CA");
    static inline const QString SECTION_NA_TYPE = QStringLiteral("NA");
    static inline const QString SECTION_NORMAL_TYPE = QStringLiteral("NORMAL");
    static inline const QString SECTION_NONE_TYPE = QStringLiteral("NONE");

    static inline const QString FLAG_SPECIAL_INSTRUCTIONS = QStringLiteral("FLG_SPECIAL_INSTRUCTIONS");
    static inline const QString FLAG_ANNOUNCED_VISIT = QStringLiteral("FLG_ANNOUNCED_VISIT");
    static inline const QString FLAG_UNANNOUNCED_VISIT = QStringLiteral("FLG_UNANNOUNCED_VISIT");
    static inline const QString FLAG_REVIEW_REQUIRED = QStringLiteral("FLG_REVIEW_REQUIRED");
    static inline const QString FLAG_ATTEMPTED = QStringLiteral("FLG_ATTEMPTED");
    static inline const QString FLAG_LOCKED = QStringLiteral("FLG_LOCKED");

    static inline const QString AUDIT_NO = QStringLiteral("AUDIT_NO");
    static inline const QString AUDIT_TYPE = QStringLiteral("AUDIT_TYPE");
    static inline const QString AUDIT_CATEGORY = QStringLiteral("AUDIT_CATG");
    static inline const QString AR_1 = QStringLiteral("AR_1");
    static inline const QString AR_2 = QStringLiteral("AR_2");
    static inline const QString AR_3 = QStringLiteral("AR_3");
    static inline const QString CAR_1 = QStringLiteral("CAR_1");
    static inline const QString CAR_2 = QStringLiteral("CAR_2");
    static inline const QString CAR_3 = QStringLiteral("CAR_3");

    static inline const QString REVIEW_ITEM_TYPE_QUESTION = QStringLiteral("QUESTION");

Q_SIGNALS:
    void appWidthChange();
    void appHeightChange();
    void appScaleFactorChange();
    void appOrientationChange();
    void deviceTypeChange();
    void isSyncFromHomeChange();
    void questionPaddingChange();

private:
    AuditConstants() = default;
};

} // namespace qtx
