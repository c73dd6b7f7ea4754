#pragma once

#include "bench/BenchSupport.h"
#include "bench/GeneratedDevice.h"
#include "database/Database.h"
#include "devserver/BenchmarkDataGenerator.h"

#include <QLabel>
#include <QScrollArea>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <QWidget>

#include <cstdio>
#include <memory>
#include <sqlite3.h>

// What the review benchmarks share beside bench/BenchSupport.h: a device
// holding the generator's one started audit, opened as the application opens
// it with a raw connection of its own beside, and the plain list of rows the
// screens are set against.
namespace qtx::bench {

// The started audit the generator builds on the device.
inline constexpr char REVIEW_AUDIT[] = "GA000001";

class ReviewDevice
{
public:
    ReviewDevice() = default;
    ~ReviewDevice()
    {
        if (m_raw)
            sqlite3_close(m_raw);
    }
    ReviewDevice(const ReviewDevice &) = delete;
    ReviewDevice &operator=(const ReviewDevice &) = delete;

    // The device's file with one started audit of the sections and
    // questions given, every question instantiated and answered, no alerts.
    [[nodiscard]] bool generate(int sections, int questionsPerSection)
    {
        BenchmarkDataGenerator::Options options;
        options.visits = 2;
        options.startedAudits = 1;
        options.sectionsPerTemplate = sections;
        options.questionsPerSection = questionsPerSection;
        options.targetBytes = 0;
        options.alerts = 0;
        return generateDevice(m_server.path(), liveFile(), options);
    }

    // Opens the file through the application's database and through raw
    // sqlite3 with the flags given; false, having said why, when either failed.
    [[nodiscard]] bool open(int rawFlags)
    {
        m_db = std::make_unique<Database>(m_storage.path());
        if (!openDatabase(*m_db)) {
            std::fprintf(stderr, "the database did not open\n");
            return false;
        }
        if (sqlite3_open_v2(qPrintable(liveFile()), &m_raw, rawFlags, nullptr) != SQLITE_OK) {
            std::fprintf(stderr, "raw: %s\n", sqlite3_errmsg(m_raw));
            return false;
        }
        sqlite3_busy_timeout(m_raw, 10000);
        return true;
    }

    [[nodiscard]] QString liveFile() const
    {
        return m_storage.filePath(QString::fromLatin1(Database::LIVE_FILE));
    }
    [[nodiscard]] Database &db() { return *m_db; }
    [[nodiscard]] sqlite3 *raw() const { return m_raw; }

private:
    QTemporaryDir m_server;
    QTemporaryDir m_storage;
    std::unique_ptr<Database> m_db;
    sqlite3 *m_raw = nullptr;
};

// A plain list of rows, each a wrapped question label over a line of the
// given text, built, painted once in the host and dropped.
inline void paintPlainRows(QWidget *host, int rows, const QString &secondLine)
{
    auto *scroller = new QScrollArea(host);
    scroller->setWidgetResizable(true);
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    for (int i = 0; i < rows; ++i) {
        auto *question = new QLabel(
            QStringLiteral("%1: Generated question %1: is the checked item within its limits?").arg(i));
        question->setWordWrap(true);
        column->addWidget(question);
        column->addWidget(new QLabel(secondLine));
    }
    scroller->setWidget(content);
    scroller->setGeometry(host->rect());
    scroller->show();
    (void)host->grab();
    delete scroller;
}

} // namespace qtx::bench
