#pragma once
// An Office package (a ZIP of XML parts) opened for reading with hard limits, so a
// hostile or damaged file gives a readable error instead of a crash, a hang or an
// unbounded allocation. Legacy binary files are converted first (LegacyConverter).

#include "base/Result.h"
#include "import/office/DocumentKind.h"
#include "import/office/PartBytes.h"

#include <QString>

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

class QByteArray;
struct zip;
struct zip_stat;
struct libdeflate_decompressor;
class QTemporaryDir;

namespace orv::office {

namespace xml {
struct Part;
}

// What one part says about its neighbours: relationship id -> type and part name.
struct Relationship {
    std::string type;   // the last segment of the type URI ("worksheet", "styles", ...)
    std::string target; // part name inside the package, without a leading "/"
};
using Relationships = std::map<std::string, Relationship>;

// A part's bytes as the file stores them, read but not yet inflated: inflating needs
// nothing of its package, so another thread can do it.
class StoredPart {
public:
    // The part's bytes, checked against its checksum; the package's message when damaged.
    Result<PartBytes> inflate(libdeflate_decompressor *inflater = nullptr);

private:
    friend class Package;
    PartBytes m_bytes; // deflated, or already the part's bytes when the file stores them as they are
    bool m_deflated = false;
    std::size_t m_size = 0;  // inflated
    std::uint32_t m_crc = 0; // of the inflated bytes
    Error m_damaged;         // what inflate gives for damaged bytes
};

class Package {
public:
    static constexpr std::uint64_t kMaxPartBytes = 96ull << 20;   // one XML part read as a stream
    static constexpr std::uint64_t kMaxTreeBytes = 16ull << 20;   // one part parsed into a tree (styles, lists...)
    static constexpr std::uint64_t kMaxTotalBytes = 384ull << 20; // all parts read from one file
    static constexpr std::int64_t kMaxEntries = 20000;

    // Opens `path` as a package of `kind`; messages name the file.
    static Result<std::shared_ptr<Package>> open(const QString &path, DocumentKind kind);
    ~Package();
    Package(const Package &) = delete;
    Package &operator=(const Package &) = delete;

    bool has(const std::string &part) const;
    Result<PartBytes> read(const std::string &part, std::uint64_t maxBytes = kMaxPartBytes);
    // The same in two steps: the stored bytes now (limits checked), inflated later.
    Result<StoredPart> readStored(const std::string &part, std::uint64_t maxBytes = kMaxPartBytes);
    // The relationships of `part` (from its _rels file); empty when it has none.
    Result<Relationships> relationships(const std::string &part);
    // The first relationship of `part` whose type is `type`; empty when none.
    Result<std::string> related(const std::string &part, const char *type);
    // The main part named by the package's officeDocument relationship.
    Result<std::string> mainPart();

    const QString &fileName() const { return m_fileName; }
    Error failure(const QString &what) const; // "<file name>": what

private:
    Package() = default;
    Status indexEntries();
    // A part's bytes; nothing when they are damaged, truncated or longer than stated.
    std::optional<PartBytes> readCompressed(std::uint64_t index, const zip_stat &st);
    std::optional<PartBytes> readStream(std::uint64_t index, const zip_stat &st);

    struct FreeInflater {
        void operator()(libdeflate_decompressor *d) const;
    };
    std::unique_ptr<libdeflate_decompressor, FreeInflater> m_inflater;

    zip *m_zip = nullptr;
    QString m_fileName;
    std::map<std::string, std::int64_t> m_entries; // part name -> index
    std::uint64_t m_bytesRead = 0;
    std::unique_ptr<QTemporaryDir> m_convertedDir; // holds a converted legacy file
};

// Resolves `target` relative to the folder of `sourcePart`; empty when it leaves the package.
std::string resolvePartName(const std::string &sourcePart, const std::string &target);

namespace xml {
// Reads and parses `name` (a Part, see Xml.h); a malformed part is an error naming the file.
Result<std::unique_ptr<Part>> load(Package &package, const std::string &name);
} // namespace xml

// Zips the parts in memory, in order, into the bytes of a package (the writers' last step).
Result<QByteArray> zipParts(const std::vector<std::pair<const char *, std::string>> &parts);

} // namespace orv::office
