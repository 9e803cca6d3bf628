// Analytics reports: our small stand-in for the vendor's game analytics SDK.
// Every report is sent and forgotten; nothing in the game reads a result.
// Reports go to the installed sink: none by default (dropped), a recording
// one in tests, a JSON-lines file on the desktop when asked for.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace analytics {

struct Report {
    /// "start", "account", "missionBegin", "missionCompleted", "missionFailed",
    /// "itemPurchase", "itemUse".
    std::string kind;
    /// App key (start), account id, mission name or item name.
    std::string name;
    /// Channel (start) or failure cause (missionFailed); else empty.
    std::string detail;
    int count = 0;     // items
    double price = 0;  // itemPurchase
};

class Sink {
public:
    virtual ~Sink() = default;
    virtual void report(const Report& report) = 0;
};

/// Keeps every report, for tests.
class RecordingSink : public Sink {
public:
    void report(const Report& r) override { reports.push_back(r); }
    std::vector<Report> reports;
};

/// Installs the sink (not owned); null drops reports.
void setSink(Sink* sink);
Sink* getSink();

/// The host's Java VM, handed over by the start entry (may be null).
void setJavaVM(void* vm);
/// The VM last handed over, or null.
void* getJavaVM();

/// A sink appending one JSON object per report, one per line, to the file at
/// `path` (created if missing; each line is flushed at once). Null when the
/// file cannot be opened (logged).
std::unique_ptr<Sink> openJsonLinesSink(const std::string& path);

/// When the environment variable NOLVA_ANALYTICS_LOG names a file, installs a
/// JSON-lines sink writing to it (a relative name lands in the data
/// directory, engine::FileUtils' writable path, when one is set, and is never
/// written through a link there) and returns true; otherwise leaves the sink alone.
bool installFromEnvironment();

void start(const std::string& appKey, const std::string& channel);
/// The device id the service reports: stable per installation, kept in the
/// data directory's "analytics_device_id" (replaced whole, never through a link).
std::string getDeviceId();
void setAccount(const std::string& accountId);
void missionBegin(const std::string& mission);
void missionCompleted(const std::string& mission);
void missionFailed(const std::string& mission, const std::string& cause);
void itemPurchase(const std::string& item, int count, double price);
void itemUse(const std::string& item, int count);

}  // namespace analytics
