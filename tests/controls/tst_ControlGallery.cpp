/*
 * Renders families of controls as a screen would show them, on a phone and a tablet at three
 * densities, and reports layout and colour faults. families() is the table: each entry has a name,
 * a build step that fills a page and a check that returns problem texts. The single test sets the
 * density, builds the page, shows it, renders it, runs the general label and icon scans with the
 * family's check, then renders again. Sizes are multiplied by the scale while building, so the
 * density must be set first. Evidence families share one prepared database.
 */
#include "answers/widgets/CamContainer.h"
#include "answers/widgets/PAAttachmentsRenderer.h"
#include "answers/widgets/PolicyComp.h"
#include "answers/widgets/QTXAnnotationComp.h"
#include "answers/widgets/QTXAnnotationControls.h"
#include "answers/widgets/QTXAttachmentComp.h"
#include "answers/widgets/QTXCloseIcon.h"
#include "answers/widgets/QTXImageViewer.h"
#include "answers/widgets/QTXPNEntryPopUp.h"
#include "answers/widgets/QTXPredefinedNotesComp.h"
#include "controls/DropDownRecords.h"
#include "controls/widgets/FormErrorLine.h"
#include "controls/widgets/FormFrame.h"
#include "controls/widgets/LabelledLabel.h"
#include "controls/widgets/MaterialCheckBox.h"
#include "controls/widgets/MobileCheckBox.h"
#include "controls/widgets/MobileDropDown.h"
#include "controls/widgets/MobileFormTextAreaItem.h"
#include "controls/widgets/MobileMenu.h"
#include "controls/widgets/MobileMenuHost.h"
#include "controls/widgets/QTXActionBar.h"
#include "controls/widgets/QTXActionButton.h"
#include "controls/widgets/QTXActionButtonSkin.h"
#include "controls/widgets/QTXBGLabel.h"
#include "controls/widgets/QTXBreadCrumb.h"
#include "controls/widgets/QTXBreadCrumbItem.h"
#include "controls/widgets/QTXColouredGroup.h"
#include "controls/widgets/QTXDetailToggleSwitch.h"
#include "controls/widgets/QTXFlowAlertsContainer.h"
#include "controls/widgets/QTXFormLabelledROTA.h"
#include "controls/widgets/QTXFormTALabelled.h"
#include "controls/widgets/QTXFormTiLabelled.h"
#include "controls/widgets/QTXHomeActionItemLayout.h"
#include "controls/widgets/QTXIconBtn.h"
#include "controls/widgets/QTXLabelDD.h"
#include "controls/widgets/QTXLabelledMobileDropDown.h"
#include "controls/widgets/QTXLinkButton.h"
#include "controls/widgets/QTXListItemRenderer.h"
#include "controls/widgets/QTXMobileLabeTA.h"
#include "controls/widgets/QTXReadOnlyTA.h"
#include "controls/widgets/QTXStageTextInput.h"
#include "controls/widgets/QTXTAFormItem.h"
#include "controls/widgets/QTXTextArea.h"
#include "controls/widgets/QTXVerticalList.h"
#include "controls/widgets/VerticalStyleableTextField.h"
#include "legacy/widgets/QtxDropDownList.h"
#include "legacy/widgets/QtxDropDownListSkin.h"
#include "legacy/widgets/QtxIcon.h"
#include "legacy/widgets/QtxSpinnerListSkin.h"
#include "legacy/widgets/TextAreaWithLabel.h"
#include "legacy/widgets/TextAreaWithLabelSkin.h"
#include "legacy/widgets/TextInputWithLabel.h"
#include "legacy/widgets/TextInputWithLabelSkin.h"
#include "legacy/widgets/ZorvikTextArea.h"
#include "legacy/widgets/ZorvikTextInput.h"
#include "platform/camera/FakeFrameSource.h"
#include "platform/camera/StillCameraApp.h"
#include "platform/core/Clock.h"
#include "platform/core/ZorvikUtils.h"
#include "platform/ui/EmbeddedIcons.h"
#include "support/PerformDatabase.h"
#include "support/RenderChecks.h"
#include "support/WidgetTestSupport.h"

#include <QBuffer>
#include <QListWidget>
#include <QPainter>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <QtTest>

#include <functional>

using namespace Qt::StringLiterals;
using namespace qtx;

namespace {
// A row of a list built from a data provider: its item's text, wrapped, on
// white or light grey by its position.
class GalleryRow : public QTXListItemRenderer
{
public:
    GalleryRow()
    {
        m_label = new QLabel(this);
        m_label->setWordWrap(true);
        StyleRegistry::instance().applyTextStyle(m_label, u"text14Normal"_s);
        setAutoFillBackground(true);
    }
    // The label gets the width less the padding on both sides, and the padding is added back to
    // its height. At scale 1 a width of 200 leaves 184 for the text and adds 16 to its height.
    [[nodiscard]] int heightForWidth(int width) const override
    {
        return m_label->heightForWidth(width - 2 * pad()) + 2 * pad();
    }
    // The height is the one needed at a nominal width of 200, wrapped text having no single
    // natural height.
    [[nodiscard]] QSize sizeHint() const override { return {200, heightForWidth(200)}; }

protected:
    void dataChanged() override { m_label->setText(data().toString()); }
    // Even positions are white and odd ones grey, counted from zero, so the first row is white.
    // The check of the provided list reads these two colours.
    void itemIndexChanged() override
    {
        QPalette p = palette();
        p.setColor(QPalette::Window, itemIndex() % 2 ? QColor(0xF1F1F1) : QColor(Qt::white));
        setPalette(p);
    }
    // Must use the same padding as heightForWidth(), or the wrapped text would get a different
    // width from the one its height was worked out for.
    void resizeEvent(QResizeEvent *) override
    {
        m_label->setGeometry(pad(), pad(), width() - 2 * pad(), height() - 2 * pad());
    }

private:
    // Computed at each call, so a row follows the density in force and keeps no pixel value from
    // an earlier one.
    [[nodiscard]] static int pad() { return qRound(8 * StyleRegistry::instance().scaleFactor()); }
    QLabel *m_label = nullptr;
};

// One family of controls as a screen would show them. build() fills the page
// (phone or tablet, at the density in force); check() looks at a few pixels
// of the rendering and returns what is wrong, or nothing.
struct Family {
    // Goes into the data tag and the screenshot file names, so it has to be unique and fit for a
    // file name.
    QString name;
    // Runs before the page has its size or is shown. Most families only add to the column; the
    // page itself is passed for those that need an overlay, a menu host or a font on it.
    std::function<void(QWidget *page, QVBoxLayout *column)> build;
    // The image was taken before the check runs. A check that clicks, scrolls or validates has to
    // render again to see the result.
    std::function<QStringList(QWidget *page, const QImage &image)> check;
};

// Factor from logical units to pixels; builders and checks both use it, so that sample points move
// with the controls.
double scale()
{
    return StyleRegistry::instance().scaleFactor();
}

// The point is in the widget's own coordinates and may lie outside its rectangle, which the frame
// checks make use of.
QPoint inside(QWidget *page, QWidget *w, QPoint at)
{
    return w->mapTo(page, at);
}

// Compares one pixel with a tolerance of 8 and returns an empty list when it fits, so results can
// simply be added up. The image has to be a rendering of this same page, as the mapped point
// indexes it directly, and the point has to fall inside it.
QStringList expectColour(
    QWidget *page, const QImage &image, QWidget *w, QPoint at, QRgb colour, const QString &what)
{
    const QRgb seen = image.pixel(inside(page, w, at));
    if (test::near(seen, colour, 8))
        return {};
    // The mask drops the alpha byte, so the message shows plain RRGGBB values.
    return {u"%1: #%2 instead of #%3"_s.arg(
        what, QString::number(seen & 0xFFFFFF, 16), QString::number(colour & 0xFFFFFF, 16))};
}

template <typename W>
W *named(QWidget *page, const QString &name)
{
    // Gives null when no child has both this type and this name. The checks use the result
    // directly, so the names set in build and asked for in check must stay in step.
    return page->findChild<W *>(name);
}

// A frame's line near the right end of the area's top edge, clear of a tab, and its fill.
QStringList expectFrame(QWidget *page, const QImage &image, QWidget *area, QRgb colour, const QString &what)
{
    // The frame's line lies above the area's own rectangle, so its y is negative: minus one
    // margin. The x is 20 logical units in from the right end, and the fill is read at the centre.
    const int margin = FormFrame::margin(scale());
    return expectColour(
               page, image, area, {area->width() - qRound(20 * scale()), -margin}, colour, what + u" frame"_s)
        + expectColour(
            page, image, area, {area->width() / 2, area->height() / 2}, 0xFFFFFF, what + u" fill"_s);
}

// The blue tab of a captioned control, below its text near the left edge.
QStringList expectTab(QWidget *page, const QImage &image, QWidget *tab, const QString &what)
{
    return expectColour(page, image, tab, {qRound(6 * scale()), tab->height() - 2}, 0x3A9CCD, what);
}

// The selected index points into the labels given here, hence the provider is set first; -1
// selects nothing and leaves the prompt showing. The layout hands the new widget to the page,
// which then owns it.
MobileDropDown *dropDown(QVBoxLayout *column, const QString &name, const QStringList &labels, int selected)
{
    auto *dd = new MobileDropDown;
    dd->setObjectName(name);
    dd->setLabelField(u"label"_s);
    dd->setPrompt(u"Select"_s);
    dd->setDataProvider(test::labelRecords(labels));
    dd->setSelectedIndex(selected);
    dd->setFixedSize(qRound(292 * scale()), qRound(42 * scale()));
    column->addWidget(dd);
    return dd;
}

// Setup runs on the bar before it joins the column. The pointer is returned for callers that need
// to reach the bar's parts afterwards; the page owns it.
QTXActionBar *bar(QVBoxLayout *column, const std::function<void(QTXActionBar &)> &setup)
{
    auto *b = new QTXActionBar;
    setup(*b);
    b->setFixedHeight(qRound(60 * scale()));
    column->addWidget(b);
    return b;
}

// Gives the fields one shared caption width of 110 logical units, the same as the labelled area
// uses, because the check compares the caption rows' widths.
TextInputWithLabel *input(QVBoxLayout *column, const QString &name, const QString &label,
    const std::function<void(TextInputWithLabel &)> &setup)
{
    auto *field = new TextInputWithLabel;
    field->setObjectName(name);
    field->setLabel(label);
    field->setAlignWidth(110 * scale());
    setup(*field);
    column->addWidget(field);
    return field;
}

// The evidence panes' sample: the fixture's audit prepared, with attachment types.
test::PerformDatabase &evidenceDatabase()
{
    // Built on first use and kept for the whole run, since the families ask for it again in every
    // data row and preparing it once is enough. The reference code has to be added before the
    // database is opened, as the builder's content is what gets prepared.
    static std::unique_ptr<test::PerformDatabase> fixture = [] {
        auto f = std::make_unique<test::PerformDatabase>();
        f->builder().addReferenceCode(u"ATTACHMENTTYPE_AU"_s, u"TEMPLOG"_s, u"Temperature log"_s,
            {{u"RV_ABBREVIATION"_s, u"AUDIT"_s}, {u"RV_HIGH_VALUE"_s, u"1"_s}});
        // A database that does not open ends the whole run with its error text, so the panes never
        // receive one that failed to prepare.
        if (!f->openPrepared())
            qFatal("%s", qPrintable(f->errorText()));
        return f;
    }();
    return *fixture;
}

// Joins audit, section and question into the key that the policy pane and the notes pane are both
// given.
QString evidenceQuestion()
{
    using S = test::FixtureBuilder::Sample;
    return test::FixtureBuilder::questionKey(
        QString::fromLatin1(S::AUDIT_1), S::SECTION_STORAGE, S::TQ_STORAGE_CLEAN);
}

// A photo in blue with a white band, encoded as JPEG.
QByteArray evidencePhoto(const QSize &size)
{
    // The band takes the top sixth, for instance 200 of 1200 rows, so the centre of the picture
    // stays blue. The viewer's check relies on that.
    QImage photo(size, QImage::Format_RGB32);
    photo.fill(QColor(0x3A9CCD));
    // The temporary painter ends with this statement, so painting is finished before the image is
    // saved.
    QPainter(&photo).fillRect(QRect(0, 0, size.width(), size.height() / 6), Qt::white);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    photo.save(&buffer, "JPG", 90);
    return bytes;
}

// Three different rows: a large landscape photo with a description, a document whose bytes are no
// picture, and a small portrait picture without description or type label. The check counts three
// rows and expects a thumbnail on the first.
QList<AttachmentVO> evidenceAttachments()
{
    AttachmentVO photo;
    photo.attachmentID = u"g1"_s;
    photo.attachmentName = u"Walk-in cooler door seal.jpg"_s;
    photo.attachmentDesc = u"Seal torn at the bottom left corner; cold air escapes."_s;
    photo.attachmentTypeLbl = u"Photo"_s;
    photo.attachmentBytes = evidencePhoto(QSize(1600, 1200));
    AttachmentVO document;
    document.attachmentID = u"g2"_s;
    document.attachmentName = u"Pest control visit report for the second quarter.pdf"_s;
    document.attachmentTypeLbl = u"Other document"_s;
    document.attachmentBytes = QByteArray("%PDF-1.4");
    AttachmentVO plain;
    plain.attachmentID = u"g3"_s;
    plain.attachmentName = u"Shelf.png"_s;
    plain.attachmentBytes = evidencePhoto(QSize(300, 400));
    return {photo, document, plain};
}

// Keeps an overlay the size of the page it covers.
class ResizeFollower : public QObject
{
public:
    // Being a child of the overlay, the filter is destroyed with it, and Qt drops a destroyed
    // filter from the object it watched.
    explicit ResizeFollower(QWidget *overlay)
        : QObject(overlay)
        , m_overlay(overlay)
    { }
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // The watched widget already has its new size when the resize event arrives, so its rect()
        // is the one to copy.
        if (event->type() == QEvent::Resize)
            m_overlay->setGeometry(static_cast<QWidget *>(watched)->rect());
        // False lets the page go on to handle its own resize.
        return false;
    }

private:
    QWidget *m_overlay;
};

// The table the gallery renders; each family of controls adds its row here.
QList<Family> families()
{
    // The order of the entries matters: the test rows carry an index into this list, which is
    // built afresh for each lookup. Making the list creates no widgets; that happens when build
    // runs.
    QList<Family> all;
    all.append({u"actionbar"_s,
        [](QWidget *, QVBoxLayout *column) {
            // Switches on a pull menu, search, breadcrumb and the buttons together, so that the
            // check below tests a crowded bar.
            auto *questions = bar(column, [](QTXActionBar &b) {
                b.setIncludePullMenu(true);
                b.setIsSearchIncluded(true);
                b.setIncludeBreadcrumb(true);
                b.setIncludeNABtn(true);
                b.setIncludeRepeatBtn(true);
                b.setIncludeDocBtn(true);
                b.setIncludeSaveBtn(true);
                b.setObjectName(u"questions"_s);
            });
            // The strip exists from the bar's first commit.
            questions->validateNow();
            questions->_breadCrumbComp()->setItems({{u"Audit"_s}, {u"Storage"_s}});
            bar(column, [](QTXActionBar &b) { b.setIsAuditDetailBar(true); });
            bar(column, [](QTXActionBar &b) { b.setIsSignSubmit(true); });
            auto *visit = bar(column, [](QTXActionBar &b) { b.setIsVisitViewBar(true); });
            visit->validateNow();
            visit->visitJAStatus(true, true, true);
            visit->visitLVStatus(true, true, true);
            visit->visitSVStatus(false, true, true);
            bar(column, [](QTXActionBar &b) { b.setIsSearchView(true); });
            bar(column, [](QTXActionBar &b) { b.setIncludeAddContactBtn(true); });
            // Made without the helper, so nothing fixes its height; the check expects it to settle
            // at 20 logical units by itself.
            auto *empty = new QTXActionBar;
            empty->setObjectName(u"empty"_s);
            column->addWidget(empty);
        },
        [](QWidget *page, const QImage &image) {
            auto *empty = page->findChild<QTXActionBar *>(u"empty"_s);
            auto *questions = page->findChild<QTXActionBar *>(u"questions"_s);
            QStringList problems = expectColour(page, image, empty, {2, 2}, 0xB1B2B1, u"empty bar"_s);
            if (empty->height() != qRound(20 * scale()))
                problems << u"empty bar %1 high"_s.arg(empty->height());
            // Every element of the question bar fits inside the bar.
            for (QWidget *w : questions->visibleElements())
                if (!questions->rect().contains(w->geometry()))
                    problems << u"%1 outside the bar"_s.arg(w->objectName());
            return problems;
        }});
    all.append({u"buttons"_s,
        [](QWidget *, QVBoxLayout *column) {
            auto *row = new QHBoxLayout;
            auto *perform = new QTXActionButton(u"Perform"_s);
            perform->setObjectName(u"enabled"_s);
            auto *disabled = new QTXActionButton(u"Submit"_s);
            disabled->setObjectName(u"disabled"_s);
            // Disabled before it is first shown, so the first rendering already has the grey skin.
            disabled->setEnabled(false);
            row->addWidget(perform);
            row->addWidget(disabled);
            row->addStretch();
            column->addLayout(row);
            auto *forgot = new QTXLinkButton;
            forgot->setIconType(QString(QTXLinkButton::ARROW_ICON_NEXT));
            forgot->setLabel(u"Forgot PIN?"_s);
            forgot->setTxtAlign(QString(QTXLinkButton::TXT_ALIGN_RIGHT));
            forgot->setMinimumHeight(qRound(40 * scale()));
            column->addWidget(forgot);
            // Sets no text alignment, so the default placement is drawn next to the right-aligned
            // link above.
            auto *other = new QTXLinkButton;
            other->setIconType(QString(QTXLinkButton::ARROW_ICON_NEXT));
            other->setLabel(u"Not JSMITH"_s);
            other->setMinimumHeight(qRound(40 * scale()));
            column->addWidget(other);
        },
        [](QWidget *page, const QImage &image) {
            auto *enabled = page->findChild<QWidget *>(u"enabled"_s);
            auto *disabled = page->findChild<QTXActionButton *>(u"disabled"_s);
            QStringList problems
                = expectColour(page, image, enabled, {4, enabled->height() - 4}, 0x3A9CCD, u"action button"_s)
                + expectColour(
                    page, image, disabled, {4, disabled->height() - 4}, 0xCCCCCC, u"disabled button"_s);
            // The disabled skin draws its grey label at half opacity over the grey fill.
            const QRect label = disabled->skin()->geometry().translated(disabled->mapTo(page, QPoint()));
            // Scans the whole label for its lowest green value, which stands for the grey of the
            // strokes, as the three channels of a grey are equal. No single pixel would do,
            // because the glyphs' positions vary with density.
            int darkest = 255;
            for (int y = label.top(); y <= label.bottom(); ++y)
                for (int x = label.left(); x <= label.right(); ++x)
                    darkest = qMin(darkest, qGreen(image.pixel(x, y)));
            // 0xB2 is 178, halfway between the fill's 0xCC (204) and 152, so 170 to 186 passes.
            // Drawn at full opacity the text would come out darker, and a label that was not drawn
            // would leave 204.
            if (qAbs(darkest - 0xB2) > 8)
                problems << u"disabled label's darkest grey #%1"_s.arg(darkest, 0, 16);
            return problems;
        }});
    all.append({u"breadcrumb"_s,
        [](QWidget *, QVBoxLayout *column) {
            auto *crumbs = new QTXBreadCrumb;
            crumbs->setObjectName(u"crumbs"_s);
            crumbs->setItems({{u"Audit 17"_s}, {u"Food Safety"_s}, {u"Cold Storage"_s}});
            column->addWidget(crumbs);
            auto *toggle = new QTXDetailToggleSwitch;
            toggle->setSwitchLbl(u"View Detail Questions"_s);
            column->addWidget(toggle);
            // The same switch in its selected state, so both looks appear in one screenshot.
            auto *on = new QTXDetailToggleSwitch;
            on->setSwitchLbl(u"View Detail Questions"_s);
            on->setSelected(true);
            column->addWidget(on);
        },
        [](QWidget *page, const QImage &image) {
            auto *crumbs = page->findChild<QTXBreadCrumb *>(u"crumbs"_s);
            QStringList problems;
            // Returns early because the sample below needs a first crumb to exist.
            if (crumbs->crumbs().size() != 3)
                return QStringList{u"%1 crumbs"_s.arg(crumbs->crumbs().size())};
            QWidget *first = crumbs->crumbs().first();
            problems
                += expectColour(page, image, first, {2, first->height() / 2}, 0x578DB2, u"first crumb"_s);
            return problems;
        }});
    all.append({u"fields"_s,
        [](QWidget *, QVBoxLayout *column) {
            // Left empty on purpose: the check validates it and expects the error look.
            auto *user = new QTXFormTiLabelled;
            user->setObjectName(u"user"_s);
            user->setLblTxt(u"Username"_s);
            user->setPrompt(u"User name"_s);
            user->setRequired(true);
            column->addWidget(user);
            auto *password = new QTXFormTiLabelled;
            password->setLblTxt(u"Password"_s);
            password->setIsPassword(true);
            password->setText(u"secret"_s);
            column->addWidget(password);
            auto *pin = new QTXFormTiLabelled;
            pin->setLblTxt(u"PIN"_s);
            pin->setPrompt(u"Four digits"_s);
            pin->setIsNumType(true);
            pin->setMaxChar(4);
            column->addWidget(pin);
            auto *locked = new QTXFormTiLabelled;
            locked->setLblTxt(u"Activation code"_s);
            locked->setText(u"ZX-4471-Q"_s);
            locked->setEditable(false);
            column->addWidget(locked);
        },
        [](QWidget *page, const QImage &image) {
            auto *user = page->findChild<QTXFormTiLabelled *>(u"user"_s);
            // Validation waits until here so that the first screenshot shows the field untouched.
            // The error has to be committed before the second rendering, which alone can show the
            // red frame.
            user->validate();
            user->validateNow();
            const QImage after = test::rendered(page);
            QStringList problems;
            if (user->errorLabel()->text() != u"Error"_s || !user->errorLabel()->isVisible())
                problems << u"required field shows no Error"_s;
            QTXStageTextInput *input = user->nativeInput();
            // The red is read from the new rendering at the input's left edge.
            problems += expectColour(page, after, input, {0, input->height() / 2}, 0xF30129, u"red frame"_s);
            // The fill comes from the earlier image. The scale is cut to a whole number here, so
            // at 1.5 the point is still 3 pixels above the lower edge, and at 2 it is 6.
            problems += expectColour(page, image, input,
                {input->width() / 2, input->height() - 3 * int(scale())}, 0xFFFFFF, u"field fill"_s);
            return problems;
        }});
    all.append({u"flow"_s,
        [](QWidget *, QVBoxLayout *column) {
            // The home screen's tiles are white on its dark ground.
            auto *tiles = new QTXColouredGroup;
            tiles->setBgColor(0x1F2A36);
            tiles->setObjectName(u"tiles"_s);
            // Constructed on the container, the layout becomes that widget's own, which is how the
            // check finds it again through tiles->layout().
            auto *flow = new QTXHomeActionItemLayout(tiles);
            flow->setScaleFactor(scale());
            flow->setPaddingContainer(10);
            for (const auto &[style, text] : QList<std::pair<QString, QString>>{
                     {u"syncBtn"_s, u"Synchronize"_s}, {u"searchBtn"_s, u"Search"_s},
                     {u"calendarBtn"_s, u"Calendar"_s}, {u"settingsBtn"_s, u"Settings"_s}}) {
                auto *tile = new QTXIconBtn;
                tile->setStyleName(style);
                tile->setShowIcon(true);
                tile->setShowLabel(true);
                tile->setLabelText(text);
                tile->setIconDirection(u"up"_s);
                // On the phone the page's margins leave 340 of 360 units, less than the 450 three
                // tiles need, so the row has to wrap. The tablet leaves 1004 for tiles that take
                // 600 in all.
                tile->setFixedSize(qRound(150 * scale()), qRound(110 * scale()));
                flow->addWidget(tile);
            }
            column->addWidget(tiles);
            auto *pairs = new QTXFlowAlertsContainer;
            pairs->setScaleFactor(scale());
            pairs->setPaddingAlert(4);
            for (const auto &[caption, value] : QList<std::pair<QString, QString>>{
                     {u"Visit:"_s, u"V-20931"_s}, {u"Facility:"_s, u"North Dock Warehouse 4"_s},
                     {u"Due:"_s, u"4 May 2026"_s}, {u"Auditor:"_s, u"J. Smith"_s}}) {
                auto *pair = new LabelledLabel;
                pair->setStyleName(u"alertDetailLabelledLabel"_s);
                pair->setLblTxt(caption);
                pair->setFieldTxt(value);
                pair->validateNow();
                pairs->addPair(pair);
            }
            column->addWidget(pairs);
        },
        [](QWidget *page, const QImage &) {
            auto *tiles = page->findChild<QWidget *>(u"tiles"_s);
            auto *flow = static_cast<QTXHomeActionItemLayout *>(tiles->layout());
            QStringList problems;
            // Tiles never overlap and never leave the container's width.
            QList<QRect> seen;
            // Each tile is compared with those before it, which covers every pair once.
            for (int i = 0; i < flow->count(); ++i) {
                const QRect r = flow->itemAt(i)->widget()->geometry();
                for (const QRect &other : std::as_const(seen))
                    if (r.intersects(other))
                        problems << u"tiles overlap"_s;
                // QRect::right() is the last column inside the rectangle, so reaching width()
                // already means one pixel too far.
                if (r.right() >= tiles->width())
                    problems << u"tile beyond the width"_s;
                seen.append(r);
            }
            // The container may fall short of the layout's total by one pixel, which leaves room
            // for rounding at odd scales.
            if (tiles->height() < flow->totalHeight() - 1)
                problems
                    << u"tiles' container %1 high for %2"_s.arg(tiles->height()).arg(flow->totalHeight());
            return problems;
        }});
    all.append({u"captions"_s,
        [](QWidget *, QVBoxLayout *column) {
            // The blue tab the captioned form controls put above themselves.
            auto *tab = new VerticalStyleableTextField;
            tab->setObjectName(u"tab"_s);
            tab->setLblTxt(u"Notes"_s);
            tab->setBgColor(0x3A9CCD);
            tab->setLblColor(0xFFFFFF);
            tab->setIsRightCurved(true);
            tab->setIsLeftBottomCurved(false);
            tab->validateNow();
            column->addWidget(tab);
            auto *box = new QTXBGLabel;
            box->setLblTxt(u"Read-only remarks"_s);
            box->setBgColor(0x3A9CCD);
            box->setIsRightCurved(true);
            box->setIsLeftBottomCurved(false);
            box->validateNow();
            column->addWidget(box);
            // Shown with its background switched on; it is covered by the screenshot and the
            // general label scan, as the check below reads only the tab.
            auto *header = new LabelledLabel;
            header->setStyleName(u"white16LabelledLbl"_s);
            header->setShowBG(true);
            header->setLblTxt(u"Username:  "_s);
            header->setFieldTxt(u"JSMITH"_s);
            column->addWidget(header);
        },
        [](QWidget *page, const QImage &image) {
            auto *tab = page->findChild<VerticalStyleableTextField *>(u"tab"_s);
            // Two pixels above the lower edge and 8 logical units in, where the tab's plain fill
            // is expected rather than its text.
            return expectColour(
                page, image, tab, {qRound(8 * scale()), tab->height() - 2}, 0x3A9CCD, u"caption tab"_s);
        }});
    all.append({u"dropdowns"_s,
        [](QWidget *page, QVBoxLayout *column) {
            // A child of the page, which deletes it. It is in place before the drop-downs, as the
            // check opens one of their menus over this page.
            new MobileMenuHost(page);
            dropDown(column, u"prompt"_s, {u"English (United States)"_s, u"Français"_s, u"Deutsch"_s}, -1);
            // The third label is too long for the box. The test leaves drop-down texts out of its
            // clipped-label scan, so this cut is not reported.
            dropDown(column, u"chosen"_s,
                {u"Two weeks"_s, u"One month"_s, u"A rather long profile name that is cut"_s}, 2);
            auto *language = new QTXLabelledMobileDropDown;
            language->setObjectName(u"language"_s);
            language->setLblTxt(u"Language"_s);
            language->setLabelField(u"label"_s);
            language->setPrompt(u"Select"_s);
            language->setDataProvider(test::labelRecords({u"English (United States)"_s, u"Español"_s}));
            language->setSelectedIndex(0);
            column->addWidget(language, 0, Qt::AlignLeft);
            // No index is set here: the check expects the first record, Photo, to be showing by
            // itself.
            auto *type = new QTXLabelDD;
            type->setObjectName(u"type"_s);
            type->setLblTxt(u"Attachment Type"_s);
            type->setDropDownDP(test::labelRecords({u"Photo"_s, u"Document"_s}));
            column->addWidget(type, 0, Qt::AlignLeft);
            auto *unchecked = new MobileCheckBox;
            unchecked->setChkTxt(u"Use Facility Address"_s);
            column->addWidget(unchecked);
            auto *checked = new MobileCheckBox;
            checked->setObjectName(u"checked"_s);
            checked->setChkTxt(u"Send the database"_s);
            checked->setSelected(true);
            column->addWidget(checked);
        },
        [](QWidget *page, const QImage &image) {
            QStringList problems;
            auto *prompt = named<MobileDropDown>(page, u"prompt"_s);
            if (prompt->shownText() != u"Select"_s)
                problems << u"prompt list shows \"%1\""_s.arg(prompt->shownText());
            auto *language = named<QTXLabelledMobileDropDown>(page, u"language"_s);
            // Rows are counted from zero, so a caption that just fits its room ends at
            // captionRoom() - 1.
            if (language->caption()->geometry().bottom() >= language->captionRoom())
                problems << u"caption runs into the box"_s;
            auto *type = named<QTXLabelDD>(page, u"type"_s);
            if (type->dropDown()->shownText() != u"Photo"_s)
                problems << u"tabbed list shows \"%1\""_s.arg(type->dropDown()->shownText());
            problems += expectTab(page, image, type->caption(), u"drop-down tab"_s);
            // The checked mark is blue at its centre, left of the tick.
            auto *checked = named<MobileCheckBox>(page, u"checked"_s);
            MaterialCheckBox *mark = checked->chkMrk();
            problems += expectColour(page, image, mark,
                (mark->markCentre() - QPointF(10 * scale(), 0)).toPoint(), 0x0087D9, u"check mark"_s);

            // The slide-up menu over the page: a whitening veil, grey rows, the list on the bottom edge.
            QTest::mouseClick(prompt, Qt::LeftButton);
            MobileMenu *menu = prompt->dropDownMenu();
            // The waiting macros of QtTest return without a value, which a check that returns a
            // list cannot do; this call gives a bool instead. The menu takes time to open, so it
            // is polled.
            if (!QTest::qWaitFor([menu] { return menu->state() == MobileMenu::State::Open; }))
                return problems << u"menu did not open"_s;
            // A second rendering with the menu up; the image passed in still shows the page closed
            // and serves for comparison.
            const QImage open = test::rendered(page);
            const QRect list = menu->list()->geometry();
            // Reported only if the corner got no lighter and was not above 240 beforehand, where
            // whitening could hardly be seen.
            if (qGray(open.pixel(5, 5)) <= qGray(image.pixel(5, 5)) && qGray(image.pixel(5, 5)) <= 240)
                problems << u"no veil over the page"_s;
            if (!test::near(open.pixel(list.left() + 5, list.bottom() - 5), qRgb(0xEB, 0xEB, 0xEB)))
                problems << u"menu rows not grey"_s;
            // The menu is left open on return, so the screenshot and label scan that the test
            // makes afterwards include it.
            if (list.bottom() != page->height() - 1)
                problems << u"menu ends at %1 of %2"_s.arg(list.bottom()).arg(page->height());
            return problems;
        }});
    all.append({u"textareas"_s,
        [](QWidget *, QVBoxLayout *column) {
            auto *notes = new QTXTAFormItem;
            notes->setPrompt(u"Audit note"_s);
            notes->setRequired(true);
            notes->setText(
                u"The loading dock door was left open during the visit.\nSecond line of the note."_s);
            column->addWidget(notes);
            auto *failed = new QTXTAFormItem;
            failed->setObjectName(u"failed"_s);
            failed->setPrompt(u"Reason"_s);
            failed->setRequired(true);
            // Validated while empty and required, so the error look is already in the first
            // rendering.
            failed->validate();
            column->addWidget(failed);
            auto *counted = new QTXFormTALabelled;
            counted->setObjectName(u"counted"_s);
            counted->setLblTxt(u"Notes"_s);
            counted->setMaxNotesChars(4000);
            counted->setShowCharCount(true);
            counted->setTextHeight(70 * scale());
            // Mixes accents and an emoji so that the counter has to count characters, not UTF-16
            // units or bytes.
            counted->setText(u"Grüße from the cold store 😀"_s);
            column->addWidget(counted);
        },
        [](QWidget *page, const QImage &image) {
            auto *failed = named<QTXTAFormItem>(page, u"failed"_s);
            auto *counted = named<QTXFormTALabelled>(page, u"counted"_s);
            QStringList problems;
            if (!failed->isErrorShown())
                problems << u"failed item shows no error"_s;
            // Red for the failed item against plain grey for the counted one shows that the error
            // colour stays with the item that failed.
            problems += expectFrame(page, image, failed->textArea(), 0xF30129, u"failed"_s);
            problems += expectFrame(page, image, counted->textArea(), 0xD5D5D5, u"counted"_s);
            problems += expectTab(page, image, counted->caption(), u"area tab"_s);
            // The tab reaches down onto the area's frame.
            problems += expectColour(page, image, counted->caption(),
                {qRound(6 * scale()), counted->caption()->height() + 2}, 0x3A9CCD, u"tab on the frame"_s);
            // The text has 27 characters, 26 in the words and spaces plus one emoji, so 4000 - 27
            // = 3973 are left. Counting UTF-16 units would give 3972.
            if (counted->caption()->textPart()->text() != u"Notes (3973 characters left)"_s)
                problems << u"counter reads \"%1\""_s.arg(counted->caption()->textPart()->text());
            return problems;
        }});
    all.append({u"formtexts"_s,
        [](QWidget *, QVBoxLayout *column) {
            auto *comment = new MobileFormTextAreaItem;
            comment->setPrompt(u"Comment"_s);
            comment->setText(u"Sent with the support request."_s);
            column->addWidget(comment);
            auto *answer = new QTXMobileLabeTA;
            answer->setObjectName(u"answer"_s);
            answer->setLblTxt(u"Answer"_s);
            answer->setPrompt(u"Answer"_s);
            answer->setRequired(true);
            // Triggers the required-field message at build time, as no text was set.
            answer->validate();
            column->addWidget(answer);
            auto *plain = new QTXReadOnlyTA;
            plain->setText(u"Predefined note: the facility keeps its cleaning records for twelve months "
                           "and shows them on request."_s);
            column->addWidget(plain);
            auto *labelled = new QTXFormLabelledROTA;
            labelled->setObjectName(u"labelled"_s);
            labelled->setLblTxt(u"Notes"_s);
            labelled->setText(u"Temperature logs are checked twice a day by the shift lead."_s);
            column->addWidget(labelled);
        },
        [](QWidget *page, const QImage &image) {
            auto *answer = named<QTXMobileLabeTA>(page, u"answer"_s);
            auto *labelled = named<QTXFormLabelledROTA>(page, u"labelled"_s);
            QStringList problems;
            // This control spells its message out in full, unlike the labelled input field, whose
            // check looks for the single word Error.
            if (answer->lblError()->text() != u"This field is required"_s)
                problems << u"empty answer shows \"%1\""_s.arg(answer->lblError()->text());
            problems += expectFrame(page, image, answer->textAreaNormal(), 0xF30129, u"answer"_s);
            problems += expectTab(page, image, labelled->caption(), u"read-only tab"_s);
            QLabel *text = labelled->notesTA();
            // Read 2 pixels from the right edge at half height, so that the sample falls on the
            // fill and not on the text.
            problems += expectColour(
                page, image, text, {text->width() - 2, text->height() / 2}, 0xFFFFFF, u"read-only fill"_s);
            return problems;
        }});
    all.append({u"legacy-labelled"_s,
        [](QWidget *, QVBoxLayout *column) {
            // Enabled explicitly: a field of this kind that is never told to be enabled stays in
            // its disabled state, as the third field shows.
            input(column, u"name"_s, u"Activity name"_s, [](TextInputWithLabel &f) {
                f.setEnabled(true);
                f.setRequiredField(true);
                f.setColon(true);
                f.setText(u"Follow-up visit at the north dock"_s);
            });
            input(column, u"code"_s, u"Code"_s, [](TextInputWithLabel &f) {
                f.setEnabled(true);
                f.setDisplayAsPassword(true);
                f.setText(u"2024"_s);
            });
            input(column, u"faded"_s, u"Never enabled"_s,
                [](TextInputWithLabel &f) { f.setText(u"drawn at half"_s); });
            // Registers the background before the area takes the style name. The registry is
            // shared by the process, so the entry is simply written again with the same value in
            // later rows.
            StyleRegistry::instance().setValue(u"galleryNotes"_s, u"backgroundColor"_s, u"#E8F1F8"_s);
            auto *area = new TextAreaWithLabel;
            area->setObjectName(u"description"_s);
            area->setLabel(u"Description"_s);
            // The same caption width as the input fields, without which the rows compared in the
            // check would not line up.
            area->setAlignWidth(110 * scale());
            area->setEnabled(true);
            area->setRequiredField(true);
            area->setColon(true);
            area->setStyleName(u"galleryNotes"_s);
            area->setText(
                u"The cold room's door seal is torn on the hinge side and lets warm air in during "
                "every delivery; the temperature log shows a peak each morning between six and seven."_s);
            column->addWidget(area);
        },
        [](QWidget *page, const QImage &image) {
            auto *name = named<TextInputWithLabel>(page, u"name"_s);
            auto *faded = named<TextInputWithLabel>(page, u"faded"_s);
            auto *area = named<TextAreaWithLabel>(page, u"description"_s);
            QStringList problems;
            // isVisible() is also false while a parent is hidden, so this asks whether the mark
            // can really be on the screen.
            QLabel *mark = name->skin()->labelRequired();
            if (!mark->isVisible())
                problems << u"required mark hidden"_s;
            if (faded->skin()->currentState() != u"disabled"_s)
                problems << u"never-enabled field is %1"_s.arg(faded->skin()->currentState());
            // The area's background, below its caption row.
            QWidget *skin = area->skin();
            // Read 3 pixels above the skin's lower edge, well away from the caption row, which
            // does not carry the area's background.
            problems
                += expectColour(page, image, skin, {2, skin->height() - 3}, 0xE8F1F8, u"area background"_s);
            // The caption rows line up.
            if (name->skin()->grpLabel()->width() != area->skin()->grpLabel()->width())
                problems << u"caption rows %1 and %2 wide"_s.arg(name->skin()->grpLabel()->width())
                                .arg(area->skin()->grpLabel()->width());
            // The area wraps its text within its width.
            if (area->skin()->txtInput()->horizontalScrollBar()->maximum() != 0)
                problems << u"area scrolls sideways"_s;
            return problems;
        }});
    all.append({u"legacy-textentry"_s,
        [](QWidget *, QVBoxLayout *column) {
            auto *line = new ZorvikTextInput;
            line->setObjectName(u"line"_s);
            line->setText(u"SELECT * FROM users"_s);
            StyleRegistry::instance().applyTextStyle(line, u"text14Normal"_s);
            column->addWidget(line);
            auto *area = new ZorvikTextArea;
            area->setObjectName(u"area"_s);
            StyleRegistry::instance().applyTextStyle(area, u"text14Normal"_s);
            QString lines;
            for (int i = 1; i <= 12; ++i)
                lines += u"Storage area %1 checked and signed by the shift lead.\n"_s.arg(i);
            area->setText(lines);
            // 120 logical units for twelve lines leaves only 10 for each, so the text cannot fit
            // and the area has to scroll.
            area->setFixedHeight(qRound(120 * scale()));
            column->addWidget(area);
        },
        [](QWidget *page, const QImage &) {
            auto *area = named<ZorvikTextArea>(page, u"area"_s);
            QStringList problems;
            // A maximum of zero means the scroll bar has nowhere to go, that is, the area found no
            // more text than it can show.
            if (area->verticalScrollBar()->maximum() == 0)
                problems << u"twelve lines do not scroll"_s;
            return problems;
        }});
    all.append({u"legacy-dropdownicon"_s,
        [](QWidget *page, QVBoxLayout *column) {
            // Both take their host's face, as the preferences window gives them its own.
            page->setFont(StyleRegistry::instance().font(u"text16HelveticaNormal"_s));
            auto *list = new QtxDropDownList;
            list->setObjectName(u"list"_s);
            list->setLabel(u"Scrolling"_s);
            list->setColon(true);
            list->setDataProvider({QVariantMap{{u"label"_s, u"Touch"_s}, {u"value"_s, u"touch"_s}},
                QVariantMap{{u"label"_s, u"Mouse"_s}, {u"value"_s, u"mouse"_s}}});
            list->setSelectedIndex(0);
            column->addWidget(list);
            auto *icon = new QtxIcon;
            icon->setObjectName(u"icon"_s);
            // value(0) gives a default entry instead of failing an assertion if the list of icons
            // were empty.
            icon->setImageClass(EmbeddedIcons::names().value(0));
            icon->setIconText(u"Calendar"_s);
            icon->setCount(3);
            column->addWidget(icon, 0, Qt::AlignLeft);
        },
        [](QWidget *page, const QImage &) {
            auto *list = named<QtxDropDownList>(page, u"list"_s);
            QStringList problems;
            if (list->labelDisplay()->text() != u"Touch"_s)
                problems << u"list shows \"%1\""_s.arg(list->labelDisplay()->text());
            // Open, the panel lies over the screen under the list: a grey border round a white
            // background, and the wheel between its dark left and light right strips.
            QTest::mouseClick(list->openButton(), Qt::LeftButton);
            // The skin's panel pointer is null while the list is closed, so testing it tells
            // whether the click opened it.
            QtxDropDownListSkin *skin = list->skin();
            if (!skin->dropDown())
                return problems << u"list did not open"_s;
            // The open panel is not confined to the page, so rendering and coordinates are taken
            // from the window here.
            QWidget *screen = page->window();
            const QImage open = test::rendered(screen);
            // Dividing by the scale turns pixels back into the logical size, so 720 by 1280 at
            // scale 2 is named 360x640, in line with the test's own screenshot names.
            const QString tag = u"%1x%2@%3"_s.arg(qRound(page->width() / scale()))
                                    .arg(qRound(page->height() / scale()))
                                    .arg(StyleRegistry::instance().densityClass());
            test::keepScreenshot(open, u"gallery-legacy-dropdown-open-%1"_s.arg(tag));
            // Maps to the window rather than the page and drops alpha. The comparisons that use it
            // are exact, without the tolerance of expectColour.
            const auto at = [&](QWidget *w, QPoint p) { return open.pixel(w->mapTo(screen, p)) & 0xFFFFFF; };
            const QRect panel = skin->panelRect();
            // The panel rectangle is in the drop-down's own coordinates; the middle of its left
            // edge lies on the border line.
            if (at(skin->dropDown(), {panel.left(), panel.center().y()}) != 0x696969)
                problems << u"panel border"_s;
            QtxSpinnerListSkin *spinner = skin->spinner();
            const int strip = QtxSpinnerListSkin::borderThickness();
            // The last column of the strip and the first one after it are both read, so a strip
            // one pixel too narrow or too wide is reported.
            if (at(spinner, {strip - 1, 2}) != QtxSpinnerListSkin::LEFT_STRIP
                || at(spinner, {strip, 2}) != 0xFFFFFF)
                problems << u"spinner's left strip not %1 wide"_s.arg(strip);
            if (!screen->rect().contains(
                    QRect(skin->dropDown()->mapTo(screen, QPoint()), skin->dropDown()->size())))
                problems << u"panel beyond the screen"_s;
            problems += test::clippedLabels(skin->dropDown());
            // Closed again before returning, so that the test's later rendering shows the page as
            // the user left it.
            QTest::mouseClick(list->closeButton(), Qt::LeftButton);
            return problems;
        }});
    all.append({u"providedlist"_s,
        [](QWidget *, QVBoxLayout *column) {
            auto *list = new QTXVerticalList;
            list->setObjectName(u"provided"_s);
            // The list calls this for every row object it needs, so it has to return a new one
            // each time.
            list->setItemRenderer([] { return new GalleryRow; });
            // Only rows in view get a renderer; without this the 200 items would break the check's
            // limit of 20.
            list->setUseVirtualLayout(true);
            QVariantList items;
            // Every fourth item, starting with the first, is a long question that wraps, so rows
            // of different heights follow each other and the list cannot assume one height.
            for (int i = 1; i <= 200; ++i)
                items.append(i % 4 == 1 ? u"%1. Are chilled deliveries checked with a calibrated probe and "
                                          "the reading written on the delivery note?"_s.arg(i)
                                        : u"%1. Fire exits kept clear"_s.arg(i));
            list->setDataProvider(items);
            // A fixed height gives the list a definite view to fill, on which the number of rows
            // it builds depends.
            list->setFixedHeight(qRound(300 * scale()));
            column->addWidget(list);
        },
        [](QWidget *page, const QImage &image) {
            auto *list = page->findChild<QTXVerticalList *>(u"provided"_s);
            QStringList problems;
            const QList<QTXListItemRenderer *> rows = list->itemRenderers();
            // Only the rows in view exist; the second is grey, the first white.
            if (rows.size() < 2 || rows.size() > 20)
                return QStringList{u"%1 rows built"_s.arg(rows.size())};
            // The samples sit 2 pixels inside each row's corner, within the padding, so the text
            // cannot reach them. The range test above guarantees that both rows exist.
            problems += expectColour(page, image, rows.at(0), {2, 2}, 0xFFFFFF, u"first row"_s);
            problems += expectColour(page, image, rows.at(1), {2, 2}, 0xF1F1F1, u"second row"_s);
            return problems;
        }});
    // The evidence panes, on a sample database (policies, notes, types) and drawn pictures.
    all.append({u"evidence-policies"_s,
        [](QWidget *, QVBoxLayout *column) {
            auto *scroller = new QScrollArea;
            scroller->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
            // The pane follows the viewport's width and wraps its text; with the horizontal bar
            // off, anything wider could not be reached.
            scroller->setWidgetResizable(true);
            auto *pane = new PolicyComp(evidenceDatabase().db());
            pane->setObjectName(u"policies"_s);
            // From here the scroll area owns the pane and the column owns the scroll area.
            scroller->setWidget(pane);
            pane->setQID(evidenceQuestion());
            scroller->setFixedHeight(qRound(200 * scale()));
            column->addWidget(scroller);
        },
        [](QWidget *page, const QImage &) {
            auto *pane = named<PolicyComp>(page, u"policies"_s);
            // Commits the question set in build, so the blocks exist before they are counted.
            pane->validateNow();
            return pane->blocks().isEmpty() ? QStringList{u"no policy block"_s} : QStringList{};
        }});
    all.append({u"evidence-notes"_s,
        [](QWidget *, QVBoxLayout *column) {
            // The pane reads from the shared database, which lives on in a static and so outlasts
            // each page built over it.
            auto *pane = new QTXPredefinedNotesComp(evidenceDatabase().db(), Clock::system(), u"jdoe"_s);
            pane->setObjectName(u"notes"_s);
            pane->setQSectionID(evidenceQuestion());
            pane->setFixedHeight(qRound(420 * scale()));
            column->addWidget(pane);
        },
        [](QWidget *page, const QImage &image) {
            auto *pane = named<QTXPredefinedNotesComp>(page, u"notes"_s);
            const QList<QTXListItemRenderer *> rows = pane->list()->itemRenderers();
            // The sample question has two notes. The exact count also makes the two lookups below
            // valid.
            if (rows.size() != 2)
                return QStringList{u"%1 note rows"_s.arg(rows.size())};
            return expectColour(page, image, rows.at(0), {2, 2}, 0xFFFFFF, u"first note"_s)
                + expectColour(page, image, rows.at(1), {2, 2}, 0xF1F1F1, u"second note"_s);
        }});
    all.append({u"evidence-noteeditor"_s,
        [](QWidget *page, QVBoxLayout *column) {
            auto *under = new QLabel(u"Pre defined Notes: 1/2"_s);
            column->addWidget(under);
            // A child of the page but not of the column: it lies over the other content instead of
            // taking a place in the layout.
            auto *editor = new QTXPNEntryPopUp(page);
            editor->setObjectName(u"editor"_s);
            editor->setText(u"Boxes stacked in front of the fire exit."_s);
            // The page gets its final size only after build returns, so the overlay has to follow
            // the resize event. The filter belongs to the editor and goes with it.
            page->installEventFilter(new ResizeFollower(editor));
        },
        [](QWidget *page, const QImage &image) {
            auto *editor = named<QTXPNEntryPopUp>(page, u"editor"_s);
            QStringList problems;
            // The panel's geometry is relative to the editor, which covers the page from its
            // origin, so it can be compared with the page's rectangle directly.
            if (!editor->panel()->isVisible() || !page->rect().contains(editor->panel()->geometry()))
                problems << u"editor panel off the page"_s;
            // Dimmed around the panel.
            const QRgb corner = image.pixel(2, page->height() - 3);
            // The undimmed page background has a grey value of 244; anything above 0xD0 (208)
            // counts as not darkened enough.
            if (qGray(corner) > 0xD0)
                problems << u"surround not dimmed: #%1"_s.arg(QString::number(corner & 0xFFFFFF, 16));
            return problems;
        }});
    all.append({u"evidence-attachments"_s,
        [](QWidget *, QVBoxLayout *column) {
            auto *pane = new QTXAttachmentComp(evidenceDatabase().db());
            pane->setObjectName(u"attachments"_s);
            pane->setIsForAudit(true);
            // The list is handed over ready made, pictures included; the database only supports
            // the pane around it.
            pane->setAttachments(evidenceAttachments());
            // The stretch factor gives the pane all the height left in the column, ahead of the
            // plain stretch the test adds after it.
            column->addWidget(pane, 1);
        },
        [](QWidget *page, const QImage &image) {
            auto *pane = named<QTXAttachmentComp>(page, u"attachments"_s);
            // Read from the first image, before the scrolling below moves anything.
            QStringList problems = expectColour(
                page, image, pane->header(), {4, pane->header()->height() / 2}, 0x2E89C2, u"header"_s);
            if (!pane->typeField()->isVisible())
                problems << u"type field hidden"_s;
            // Scrolled down to the list, the rows show their thumbnails and red icons.
            pane->scroller()->verticalScrollBar()->setValue(pane->scroller()->verticalScrollBar()->maximum());
            // Scrolling posts layout and paint work, which has to run before the new rendering.
            QCoreApplication::processEvents();
            const QImage scrolled = test::rendered(page);
            const QString tag = u"%1x%2@%3"_s.arg(qRound(page->width() / scale()))
                                    .arg(qRound(page->height() / scale()))
                                    .arg(StyleRegistry::instance().densityClass());
            test::keepScreenshot(scrolled, u"gallery-evidence-attachments-list-%1"_s.arg(tag));
            const QList<QTXListItemRenderer *> rows = pane->list()->itemRenderers();
            // Returns before the row lookup, which needs the first row to exist.
            if (rows.size() != 3)
                return problems << u"%1 attachment rows"_s.arg(rows.size());
            auto *first = static_cast<PAAttachmentsRenderer *>(rows.at(0));
            // On a small screen the row or its icon may lie outside the page, where there is no
            // pixel to read; the colour is then left unchecked.
            if (first->isVisible() && page->rect().contains(first->deleteIcon()->mapTo(page, QPoint(22, 22))))
                problems += expectColour(page, scrolled, first->deleteIcon(),
                    {first->deleteIcon()->width() / 2, qRound(4 * scale())}, 0xFF0000, u"delete icon"_s);
            // The first attachment carries real JPEG bytes, so a null pixmap means they were not
            // turned into a thumbnail.
            if (first->thumbnailPixmap().isNull())
                problems << u"no thumbnail"_s;
            return problems;
        }});
    all.append({u"evidence-viewer"_s,
        [](QWidget *, QVBoxLayout *column) {
            auto *viewer = new QTXImageViewer;
            viewer->setObjectName(u"viewer"_s);
            // 800 by 600 has its white band in the top 100 rows. The centre, at row 300, is well
            // inside the blue, and the tolerance of the colour check absorbs the loss from JPEG.
            viewer->setImgSrc(evidencePhoto(QSize(800, 600)));
            column->addWidget(viewer, 1);
        },
        [](QWidget *page, const QImage &image) {
            auto *viewer = named<QTXImageViewer>(page, u"viewer"_s);
            return expectColour(page, image, viewer, {viewer->width() / 2, viewer->height() / 2}, 0x3A9CCD,
                u"picture centre"_s);
        }});
    all.append({u"evidence-camera-device"_s,
        [](QWidget *, QVBoxLayout *column) {
            // Static because the container keeps working with this object's address after build
            // has returned.
            static FakeStillCameraApp app;
            auto *cam = new CamContainer({.stillCamera = &app});
            cam->setObjectName(u"camera"_s);
            // Lifts any minimum size so that the fixed height below and the phone's width decide
            // the layout.
            cam->setMinimumSize(0, 0);
            cam->setFixedHeight(qRound(440 * scale()));
            column->addWidget(cam);
            cam->validateNow();
            // Also static: the directory is deleted with its object, and the picture is still
            // awaited in the check after build has ended.
            static QTemporaryDir dir;
            const QString path = dir.filePath(u"portrait.jpg"_s);
            QImage taken = QImage::fromData(evidencePhoto(QSize(640, 480)));
            taken.save(path, "JPG");
            // Plays the camera program's part by handing back the path of a finished picture,
            // which must be on disk by then.
            app.complete(path);
        },
        [](QWidget *page, const QImage &) {
            auto *cam = named<CamContainer>(page, u"camera"_s);
            QStringList problems;
            // The picture may arrive with a delay, so the check waits up to two seconds and gives
            // up early if nothing came, since the tool row is only meaningful with a picture.
            if (!QTest::qWaitFor([&] { return cam->annotationSurface()->isVisible(); }, 2000))
                return QStringList{u"no picture arrived"_s};
            if (!cam->annControls()->isVisible())
                problems << u"no tool row"_s;
            if (cam->annControls()->acceptBtn()->geometry().right() > cam->annControls()->width())
                problems << u"Accept beyond the row"_s;
            return problems;
        }});
    all.append({u"evidence-camera-live"_s,
        [](QWidget *, QVBoxLayout *column) {
            // The container gets a factory, not a source, so each one made by it has its own frame
            // source and owns it.
            auto *cam = new CamContainer({.frameSource = [] { return std::make_unique<FakeFrameSource>(); }});
            cam->setObjectName(u"camera"_s);
            cam->setMinimumSize(0, 0);
            cam->setFixedHeight(qRound(440 * scale()));
            column->addWidget(cam);
            // No still camera and no frame source: this one must fall back to its notice. Both
            // cases share a page so that one screenshot shows them.
            auto *none = new CamContainer({});
            none->setObjectName(u"nocamera"_s);
            none->setMinimumSize(0, 0);
            none->setFixedHeight(qRound(120 * scale()));
            column->addWidget(none);
        },
        [](QWidget *page, const QImage &) {
            auto *cam = named<CamContainer>(page, u"camera"_s);
            auto *none = named<CamContainer>(page, u"nocamera"_s);
            QStringList problems;
            // The view is tested for null first, as it may not exist yet when polling starts.
            if (!QTest::qWaitFor([&] { return cam->videoView() && cam->videoView()->isVisible(); }, 2000))
                return QStringList{u"no live view"_s};
            // The click goes to the middle of the icon, and the panel is expected at once, without
            // waiting.
            QTest::mouseClick(cam->captureIcon(), Qt::LeftButton, {}, cam->captureIcon()->rect().center());
            if (!cam->annotationPanel())
                problems << u"capture showed no panel"_s;
            if (!none->noCameraLabel() || !none->noCameraLabel()->isVisible())
                problems << u"no \"No camera found\""_s;
            return problems;
        }});
    return all;
}
} // namespace

class tst_ControlGallery : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        test::useApplicationStyles(160);
        // What the runtime of a Linux desktop reports.
        AuditConstants::setDeviceType(ZorvikUtils::DEVICE_IOS);
    }
    // The pattern matches any text, so a single Qt warning fails the row. QtTest forgets such
    // patterns at the end of each test, so it is set again before every row and not just once.
    void init() { QTest::failOnWarning(QRegularExpression(u".*"_s)); }
    // Runs after each row even when it failed, so a row at 320 cannot leave its scale to the next.
    void cleanup()
    {
        StyleRegistry::instance().setDensityClass(160);
        AuditConstants::setAppScaleFactor(1);
    }

    void familiesFitTheirScreens_data();
    void familiesFitTheirScreens();
};

// Twenty families on two screens at three densities make 120 rows. A row carries the family's
// index rather than the family, whose functions have no place in a data column; both calls of
// families() give the same order.
void tst_ControlGallery::familiesFitTheirScreens_data()
{
    QTest::addColumn<int>("family");
    QTest::addColumn<QSize>("logical");
    QTest::addColumn<int>("density");
    const QList<Family> all = families();
    for (int f = 0; f < all.size(); ++f)
        for (int density : {160, 240, 320}) {
            QTest::addRow("%s-phone-%d", qPrintable(all.at(f).name), density)
                << f << QSize(360, 640) << density;
            QTest::addRow("%s-tablet-%d", qPrintable(all.at(f).name), density)
                << f << QSize(1024, 768) << density;
        }
}

// The logical size is what a screen measures at 160; the pixel size follows from the density, so
// 360 by 640 at 320 is 720 by 1280.
void tst_ControlGallery::familiesFitTheirScreens()
{
    QFETCH(int, family);
    QFETCH(QSize, logical);
    QFETCH(int, density);
    // Has to come before the family is built, since its builders read the scale as they go.
    const QSize size = test::useDensity(logical, density);
    const Family f = families().at(family);
    QWidget window;
    // The page is a child of a separate window of the same size, so a panel that opens over the
    // window can be rendered with it. The window on the stack deletes everything when the row
    // ends.
    auto *page = new QWidget(&window);
    page->setAutoFillBackground(true);
    QPalette p = page->palette();
    p.setColor(QPalette::Window, QColor(0xF4F5F7));
    page->setPalette(p);
    auto *column = new QVBoxLayout(page);
    // Margins and spacing scale too, so the column keeps the same logical width at each density.
    const int margin = qRound(10 * scale());
    column->setContentsMargins(margin, margin, margin, margin);
    column->setSpacing(margin);
    f.build(page, column);
    // Takes up the spare height below the controls, so they keep their own heights at the top of a
    // tall page.
    column->addStretch();
    page->resize(size);
    window.resize(size);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QCoreApplication::processEvents();
    // A second round handles what the first one posted, such as a layout request that follows from
    // a resize.
    QCoreApplication::processEvents();
    // Taken before the family's check, which may click or validate; the check compares against
    // this state.
    const QImage image = test::rendered(page);
    test::keepScreenshot(
        image, u"gallery-%1-%2x%3@%4"_s.arg(f.name).arg(logical.width()).arg(logical.height()).arg(density));
    // A drop-down cuts a longer label to its one line by design.
    QList<const QLabel *> cutByDesign;
    // Finds drop-downs at any depth, including those inside the captioned controls, and exempts
    // just their text part, not their captions.
    for (MobileDropDown *dd : page->findChildren<MobileDropDown *>())
        cutByDesign << dd->shownTextPart();
    // The general scans and the family's own check add to one list, so a fault in one does not
    // hide the others.
    QStringList problems
        = test::clippedLabels(page, cutByDesign) + test::scaledIcons(page) + f.check(page, image);
    // The checks may have changed a state (a field left empty); that look is kept too.
    const QString tag = u"%1x%2@%3"_s.arg(logical.width()).arg(logical.height()).arg(density);
    test::keepScreenshot(test::rendered(page), u"gallery-%1-checked-%2"_s.arg(f.name, tag));
    // Scanned again because a check can bring up new text, such as an error message or an open
    // menu, that the first scan could not see.
    problems += test::clippedLabels(page, cutByDesign);
    // Asserted once at the very end, after both screenshots are kept, so a failing row lists all
    // its problems and leaves its pictures.
    QVERIFY2(problems.isEmpty(), qPrintable(problems.join(u"; "_s)));
}

// Widgets need a full QApplication, which this macro creates before running the tests.
QTEST_MAIN(tst_ControlGallery)
#include "tst_ControlGallery.moc"
