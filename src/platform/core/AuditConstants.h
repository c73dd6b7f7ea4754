/*
 * Declares a set of fixed texts and a group of static getters and setters for values that hold for
 * the whole process. Static functions have no object to emit from, so the signals belong to the
 * single object that notifier() returns. A listener connects to that object and, when a signal
 * arrives, calls the matching static getter for the new value. The texts need no instance and can
 * be used at any time.
 */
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
    // This value and _IS_DETAIL_QUESTION_VIEW have a getter but no setter in this class, so
    // callers can only read them.
    static double ANSWER_BTN_HEIGHT();
    static bool _IS_DETAIL_QUESTION_VIEW();
    // Has a setter but no signal of its own, so a listener on the notifier has to call this getter
    // to learn the state.
    static bool IS_POP_OVER_VIEW_OPEN();
    static void setPopOverViewOpen(bool open);

    // Puts the device state back to what it is before the application starts.
    static void resetDeviceState();

    // Each constant is a view of a literal, so it costs no allocation and stays valid for the
    // program's life.
    static constexpr QLatin1StringView LANDSCAPE_MODE{"LANDSCAPE"};
    static constexpr QLatin1StringView PORTRAIT_MODE{"PORTRAIT"};
    static constexpr QLatin1StringView DIR_LEFT{"left"};
    static constexpr QLatin1StringView DIR_RIGHT{"right"};
    static constexpr QLatin1StringView DIR_UP{"up"};
    static constexpr QLatin1StringView DIR_DOWN{"down"};

    // The text differs from the name: compare stored or received values with "INITIAL", not
    // "NORMAL".
    static constexpr QLatin1StringView NORMAL_MODE{"INITIAL"};
    static constexpr QLatin1StringView SWITCH_MODE{"SWITCH"};
    static constexpr QLatin1StringView VERIFY_MODE{"VERIFY"};
    static constexpr QLatin1StringView SET_MODE{"SET"};
    static constexpr QLatin1StringView RESET_MODE{"RESET"};

    static constexpr QLatin1StringView NARRATIVE_ANSWER{"NARRATIVE"};
    static constexpr QLatin1StringView DROPDOWN_ANSWER{"DROPDOWN"};
    static constexpr QLatin1StringView RADIO_ANSWER{"RADIO"};
    static constexpr QLatin1StringView NUMERIC_ANSWER{"NUMERIC"};
    static constexpr QLatin1StringView NOTES_COMP{"NOTES_COMP"};
    // This text contains NOTES_COMP, so telling the two apart takes a whole-string comparison, not
    // a substring search.
    static constexpr QLatin1StringView IN_NOTES_COMP{"IN_NOTES_COMP"};
    static constexpr QLatin1StringView ANSWER_COMP{"ANSWER_COMP"};

    static constexpr QLatin1StringView SECTION_CRITICAL_TYPE{"CRITICAL"};
    static constexpr QLatin1StringView SECTION_CA_TYPE{"CA"};
    static constexpr QLatin1StringView SECTION_NA_TYPE{"NA"};
    static constexpr QLatin1StringView SECTION_NORMAL_TYPE{"NORMAL"};
    static constexpr QLatin1StringView SECTION_NONE_TYPE{"NONE"};

    // The names start with FLAG_ but the texts with FLG_, so a text cannot be derived from its
    // constant's name.
    static constexpr QLatin1StringView FLAG_SPECIAL_INSTRUCTIONS{"FLG_SPECIAL_INSTRUCTIONS"};
    static constexpr QLatin1StringView FLAG_ANNOUNCED_VISIT{"FLG_ANNOUNCED_VISIT"};
    static constexpr QLatin1StringView FLAG_UNANNOUNCED_VISIT{"FLG_UNANNOUNCED_VISIT"};
    static constexpr QLatin1StringView FLAG_REVIEW_REQUIRED{"FLG_REVIEW_REQUIRED"};
    static constexpr QLatin1StringView FLAG_ATTEMPTED{"FLG_ATTEMPTED"};
    static constexpr QLatin1StringView FLAG_LOCKED{"FLG_LOCKED"};

    static constexpr QLatin1StringView AUDIT_NO{"AUDIT_NO"};
    static constexpr QLatin1StringView AUDIT_TYPE{"AUDIT_TYPE"};
    // The text is the shortened "AUDIT_CATG", unlike the constant's name.
    static constexpr QLatin1StringView AUDIT_CATEGORY{"AUDIT_CATG"};
    static constexpr QLatin1StringView AR_1{"AR_1"};
    static constexpr QLatin1StringView AR_2{"AR_2"};
    static constexpr QLatin1StringView AR_3{"AR_3"};
    static constexpr QLatin1StringView CAR_1{"CAR_1"};
    static constexpr QLatin1StringView CAR_2{"CAR_2"};
    static constexpr QLatin1StringView CAR_3{"CAR_3"};

    static constexpr QLatin1StringView REVIEW_ITEM_TYPE_QUESTION{"QUESTION"};

Q_SIGNALS:
    // The signals carry no argument; a slot reads the current value through the getter.
    void appWidthChange();
    void appHeightChange();
    void appScaleFactorChange();
    void appOrientationChange();
    void deviceTypeChange();
    void isSyncFromHomeChange();
    void questionPaddingChange();

private:
    // Private, so that code outside the class cannot create a second notifier.
    AuditConstants() = default;
};

} // namespace qtx
