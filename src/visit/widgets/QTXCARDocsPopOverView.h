#pragma once

#include "shell/widgets/QTXPopOverView.h"

#include <QList>
#include <QVariantMap>

namespace qtx {

class Database;
class LabelledLabel;
class QTXActionButton;
class QTXFormTiLabelled;
class QTXIconBtn;

// The report pop-over of one documents row and one kind, CAR reports or the
// earlier (AR) reports: one open button per stored report id of that kind,
// each writing the report's file and handing it on; without any, a login
// group whose Load asks the visit view to fetch the visit's reports with the
// typed password. The password stays in the field: nothing here keeps it.
class QTXCARDocsPopOverView : public QTXPopOverView
{
    Q_OBJECT

public:
    static constexpr QLatin1StringView CAR_REPORTS{"carReports"};
    static constexpr QLatin1StringView PR_REPORTS{"prReports"};
    static constexpr QLatin1StringView LOAD_REPORTS{"loadReports"};

    QTXCARDocsPopOverView(Database &db, const QString &userName, QWidget *parent = nullptr);

    [[nodiscard]] const QString &reportType() const { return m_reportType; }
    void setReportType(const QString &type);
    [[nodiscard]] const QVariantMap &reportsData() const { return m_reportsData; }
    // A different row lays the buttons out again.
    void setReportsData(const QVariantMap &row);
    [[nodiscard]] bool isLoginIncluded() const { return m_isLoginIncluded; }

    [[nodiscard]] QTXIconBtn *reportA() const { return m_buttons.at(0); }
    [[nodiscard]] QTXIconBtn *reportB() const { return m_buttons.at(1); }
    [[nodiscard]] QTXIconBtn *reportC() const { return m_buttons.at(2); }
    [[nodiscard]] QWidget *loginGroup() const { return m_loginGroup; }
    [[nodiscard]] LabelledLabel *userLbl() const { return m_userLbl; }
    [[nodiscard]] QTXFormTiLabelled *passInput() const { return m_passInput; }
    [[nodiscard]] QTXActionButton *loadButton() const { return m_load; }
    // The file the last open wrote; empty when it wrote none.
    [[nodiscard]] const QString &lastOpened() const { return m_lastOpened; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void layoutButtons();
    void setLoginIncluded(bool included);
    void openReport(int position);
    void requestLoad();

    Database &m_db;
    QString m_reportType{CAR_REPORTS};
    QVariantMap m_reportsData;
    bool m_isLoginIncluded = false;
    QList<QTXIconBtn *> m_buttons;
    QWidget *m_loginGroup = nullptr;
    LabelledLabel *m_userLbl = nullptr;
    QTXFormTiLabelled *m_passInput = nullptr;
    QTXActionButton *m_load = nullptr;
    QString m_lastOpened;
};

} // namespace qtx
