/*
 * Reads the preferences file into one shared state object and serves the values from there. The
 * getters for file values go through ensureLoaded(), which reads the file on the first call and
 * again after refreshPreferences() has cleared the loaded flag. writePreferences() goes the other
 * way: it writes a whole set of values as key=value lines and then marks the state for re-reading,
 * so the file remains the source. initializeRuntimePreferences() turns the loaded values into
 * skins and a font size step and passes them to the applier, which must be set beforehand.
 */
#include "state/PreferencesHolder.h"

#include "platform/core/StoragePaths.h"
#include "platform/core/WholeFile.h"
#include "platform/log/Logger.h"
#include "state/PreferencesDefaults.h"

#include <QFile>

#include <cmath>
#include <limits>
#include <optional>

namespace qtx {

using namespace Qt::StringLiterals;

namespace {
// The initial values are the defaults for keys the file does not name. The loaded flag tells
// whether a read has been tried, not whether it succeeded.
struct PreferencesState {
    QString scrollMode = QString(PreferencesDefaults::SCROLL);
    QString calendarSelection = QString(PreferencesDefaults::CALENDAR_SELECT);
    bool useCamera = false;
    std::optional<QString> preferedCamera; // unset: the device default
    double textMagnification = 1;
    bool useMobileSkins = false;
    bool loaded = false;
    QString lastError;
};

PreferencesState &state()
{
    static PreferencesState s;
    return s;
}

// Set from outside rather than read from the file; it matters only when no camera preference has
// been read.
bool &cameraSupported()
{
    static bool supported = false;
    return supported;
}

PreferencesHolder::StyleApplier &styleApplier()
{
    static PreferencesHolder::StyleApplier applier;
    return applier;
}

const Logger &log()
{
    static const Logger logger(u"org.qtx.norvan.utils.PreferencesHolder"_s);
    return logger;
}

// A text read as a number the way the preferences window's runtime reads it:
// white space around is ignored, an empty text is 0, anything else that is no
// number is not-a-number.
double toNumber(const QString &text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return 0;
    bool ok = false;
    double value = trimmed.toDouble(&ok);
    if (ok)
        return value;
    if (trimmed.startsWith(u"0x"_s, Qt::CaseInsensitive)) {
        const qlonglong hex = trimmed.mid(2).toLongLong(&ok, 16);
        if (ok)
            return double(hex);
    }
    return std::numeric_limits<double>::quiet_NaN();
}

void readFile()
{
    PreferencesState &s = state();
    // Set before the file is touched, so a missing or unreadable file is not tried again by every
    // getter, only after the next refresh.
    s.loaded = true;
    s.lastError.clear();
    const QString path = PreferencesHolder::filePath();
    // A missing file is no error: the values stay as they are and lastError stays empty.
    if (!QFile::exists(path))
        return;
    const std::optional<QByteArray> bytes = WholeFile::read(path, &s.lastError);
    if (!bytes) {
        log().error(u"Cannot read the preferences file: {0}"_s, s.lastError);
        return;
    }
    const QString text = QString::fromUtf8(*bytes);
    // Only lines with a known key change a value, and for a repeated key the last line wins.
    for (const QString &line : text.split(u'\n')) {
        // An empty line still yields one part, so at(0) is valid. Only the text between the first
        // and second "=" becomes the value: "a=b=c" gives "b".
        const QStringList parts = line.split(u'=');
        const QString &key = parts.at(0);
        // A line without "=" has no value at all, which the Boolean keys read as true.
        const std::optional<QString> value
            = parts.size() > 1 ? std::optional<QString>(parts.at(1)) : std::nullopt;
        // Keys must match exactly, as nothing is trimmed. For the two Boolean keys only the exact
        // text "false" means off; "False", "0" or an empty value read as true.
        if (key == PreferencesHolder::KEY_SCROLL_MODE)
            s.scrollMode = value.value_or(QString());
        else if (key == PreferencesHolder::KEY_CALENDAR_SELECTION)
            s.calendarSelection = value.value_or(QString());
        else if (key == PreferencesHolder::KEY_PREFERED_CAMERA)
            s.preferedCamera = value.value_or(QString());
        else if (key == PreferencesHolder::KEY_TEXT_MAGNIFICATION)
            s.textMagnification = value ? toNumber(*value) : std::numeric_limits<double>::quiet_NaN();
        else if (key == PreferencesHolder::KEY_USE_CAMERA)
            s.useCamera = value != u"false"_s;
        else if (key == PreferencesHolder::KEY_USE_MOBILE_SKINS)
            s.useMobileSkins = value != u"false"_s;
    }
}

// Up to 15 significant digits without trailing zeros: 2 becomes "2" and 1.5 becomes "1.5".
// Not-a-number gets a fixed spelling, which toNumber() reads back as not-a-number.
QString numberText(double value)
{
    if (std::isnan(value))
        return u"NaN"_s;
    return QString::number(value, 'g', 15);
}
} // namespace

void PreferencesHolder::ensureLoaded()
{
    if (!state().loaded)
        readFile();
}

QString PreferencesHolder::filePath()
{
    return StoragePaths::configuredFilePath(QString(FILE_NAME));
}

QString PreferencesHolder::getScrollingMode()
{
    ensureLoaded();
    return state().scrollMode;
}

QString PreferencesHolder::getCalendarSelectionMode()
{
    ensureLoaded();
    return state().calendarSelection;
}

bool PreferencesHolder::getUseCamera()
{
    ensureLoaded();
    return state().useCamera;
}

QString PreferencesHolder::getPreferedCamera()
{
    ensureLoaded();
    // A value from the file wins even when it is empty; the fallback applies only if the key was
    // never read.
    if (state().preferedCamera)
        return *state().preferedCamera;
    return cameraSupported() ? u"0"_s : QString();
}

double PreferencesHolder::getTextMagnification()
{
    ensureLoaded();
    return state().textMagnification;
}

bool PreferencesHolder::getUseMobileSkins()
{
    ensureLoaded();
    return state().useMobileSkins;
}

// Changes the value in memory only. A later read of the file replaces it when the file names the
// key.
void PreferencesHolder::setTextMagnification(double magnification)
{
    state().textMagnification = magnification;
}

// Reads nothing itself; the next getter that needs the file does.
void PreferencesHolder::refreshPreferences()
{
    state().loaded = false;
}

// Does not trigger a read, so it is empty until one has failed. Write failures are reported
// through writePreferences() instead.
QString PreferencesHolder::lastError()
{
    return state().lastError;
}

QHash<QString, QString> PreferencesHolder::mobileSkinClasses()
{
    return {{u".viewButton"_s, u"MobileViewButton"_s}, {u".viewRadio"_s, u"MobileRadioButtonSkin"_s},
        {u".viewDropDown"_s, u"QtxDropDownListSkin"_s}, {u".tabBarButton"_s, u"QtxMobileTabBarSkin"_s}};
}

// Only the exact steps 2 to 5 enlarge the font; values such as 2.5 or 6 give 0.
int PreferencesHolder::fontSizeIncrease(double magnification)
{
    if (magnification == 2)
        return 3;
    if (magnification == 3)
        return 6;
    if (magnification == 4)
        return 8;
    if (magnification == 5)
        return 10;
    return 0;
}

void PreferencesHolder::setStyleApplier(StyleApplier applier)
{
    styleApplier() = std::move(applier);
}

void PreferencesHolder::setCameraSupported(bool supported)
{
    cameraSupported() = supported;
}

void PreferencesHolder::initializeRuntimePreferences()
{
    const bool skins = getUseMobileSkins();
    const double magnification = getTextMagnification();
    // Not-a-number fails this comparison too and so gives no increase.
    const int increase = magnification > 1 ? fontSizeIncrease(magnification) : 0;
    // The applier runs only if there is something to change: magnification 3 without skins calls
    // it with an empty table and 6, magnification 1 without skins not at all.
    if (styleApplier() && (skins || increase > 0))
        styleApplier()(skins ? mobileSkinClasses() : QHash<QString, QString>(), increase);
}

// One line per key, in the form readFile() splits apart again, with no line break after the last.
QString PreferencesHolder::fileText(const Values &values)
{
    const QStringList lines{
        QString(KEY_SCROLL_MODE) + u'=' + values.scrollMode,
        QString(KEY_CALENDAR_SELECTION) + u'=' + values.calendarSelection,
        QString(KEY_USE_CAMERA) + u'=' + values.useCamera,
        QString(KEY_PREFERED_CAMERA) + u'=' + QString::number(values.preferedCamera),
        QString(KEY_TEXT_MAGNIFICATION) + u'=' + numberText(values.textMagnification),
        QString(KEY_USE_MOBILE_SKINS) + u'=' + values.useMobileSkins,
    };
    return lines.join(u'\n');
}

bool PreferencesHolder::writePreferences(const Values &values, QString *error)
{
    // Collected locally so the log gets the reason even when the caller passes no error pointer.
    QString reason;
    if (!WholeFile::write(filePath(), fileText(values).toUtf8(), &reason)) {
        if (error)
            *error = reason;
        log().error(u"Cannot write the preferences file: {0}"_s, reason);
        return false;
    }
    // Only after a successful write; after a failure the values in memory stay in use.
    refreshPreferences();
    return true;
}

void PreferencesHolder::resetForTesting()
{
    // This clears the loaded flag as well, so the next getter reads the file again.
    state() = PreferencesState();
    cameraSupported() = false;
    styleApplier() = {};
}

} // namespace qtx
