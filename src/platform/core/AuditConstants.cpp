/*
 * Keeps the device and layout values of the process in one shared record and tells listeners when
 * they change. Getters read the record; most setters go through assign(), which stores the value
 * and emits the matching signal on the one notifier(), so that is the object to connect to.
 * Nothing here locks, so threads must not change and read the values at the same time.
 */
#include "platform/core/AuditConstants.h"

namespace qtx {

namespace {
// The initial values are what getters return until a setter runs, and what resetDeviceState()
// brings back; a width or height of 0 means none was set.
struct DeviceState {
    int width = 0;
    int height = 0;
    double scaleFactor = 1;
    QString orientation = QStringLiteral("LANDSCAPE");
    int deviceType = 1001;
    bool syncFromHome = false;
    double questionPadding = 5;
    bool popOverOpen = false;
};

DeviceState &state()
{
    static DeviceState s;
    return s;
}

template <typename T, typename Signal>
void assign(T &member, const T &value, Signal signal)
{
    // An unchanged value emits nothing, so a slot that sets the same value again ends there
    // instead of looping.
    if (member == value)
        return;
    // Stored before the signal, so a slot that calls the getter sees the new value.
    member = value;
    Q_EMIT(AuditConstants::notifier().*signal)();
}
} // namespace

AuditConstants &AuditConstants::notifier()
{
    static AuditConstants n;
    return n;
}

int AuditConstants::APP_WIDTH()
{
    return state().width;
}
void AuditConstants::setAppWidth(int width)
{
    assign(state().width, width, &AuditConstants::appWidthChange);
}
int AuditConstants::APP_HEIGHT()
{
    return state().height;
}
void AuditConstants::setAppHeight(int height)
{
    assign(state().height, height, &AuditConstants::appHeightChange);
}
double AuditConstants::APP_SCALE_FACTOR()
{
    return state().scaleFactor;
}
void AuditConstants::setAppScaleFactor(double factor)
{
    assign(state().scaleFactor, factor, &AuditConstants::appScaleFactorChange);
}
QString AuditConstants::APP_ORIENTATION()
{
    return state().orientation;
}
void AuditConstants::setAppOrientation(const QString &orientation)
{
    assign(state().orientation, orientation, &AuditConstants::appOrientationChange);
}
int AuditConstants::DEVICE_TYPE()
{
    return state().deviceType;
}
void AuditConstants::setDeviceType(int type)
{
    assign(state().deviceType, type, &AuditConstants::deviceTypeChange);
}
bool AuditConstants::IS_SYNC_FROM_HOME()
{
    return state().syncFromHome;
}
void AuditConstants::setSyncFromHome(bool fromHome)
{
    assign(state().syncFromHome, fromHome, &AuditConstants::isSyncFromHomeChange);
}
double AuditConstants::QUESTION_PADDING()
{
    return state().questionPadding;
}
void AuditConstants::setQuestionPadding(double padding)
{
    assign(state().questionPadding, padding, &AuditConstants::questionPaddingChange);
}
double AuditConstants::ANSWER_BTN_HEIGHT()
{
    return 50;
}
bool AuditConstants::_IS_DETAIL_QUESTION_VIEW()
{
    return false;
}
bool AuditConstants::IS_POP_OVER_VIEW_OPEN()
{
    return state().popOverOpen;
}
void AuditConstants::setPopOverViewOpen(bool open)
{
    // Written without assign(): this change emits no signal, so readers have to ask for it.
    state().popOverOpen = open;
}

void AuditConstants::resetDeviceState()
{
    // Replaces the record without signals. Listeners keep what they last heard, and setting a
    // value equal to its default right after this emits nothing either.
    state() = DeviceState{};
}

} // namespace qtx

#include "moc_AuditConstants.cpp"
