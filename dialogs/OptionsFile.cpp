#include "dialogs/OptionsFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "files/FileDescriptor.h"
#include "files/IoError.h"

namespace {

constexpr std::string_view OptionsSection = "Game";
constexpr std::string_view GridKey = "Grid";
constexpr std::string_view BlockTypeKey = "BlockType";
constexpr std::int32_t DefaultGrid = 1;
constexpr std::int32_t DefaultBlockType = 0;
constexpr std::int32_t BlockStyleCount = 4;

constexpr std::string_view Utf8ByteOrderMark = "\xEF\xBB\xBF";
constexpr std::string_view LineEnd = "\r\n";

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

std::string_view Trim(std::string_view text) {
    while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
    return text;
}

char AsciiLower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool EqualIgnoringCase(std::string_view a, std::string_view b) {
    return std::ranges::equal(a, b, [](char x, char y) { return AsciiLower(x) == AsciiLower(y); });
}

// The name of a section header line such as "[Game]".
std::optional<std::string_view> SectionNameOf(std::string_view line) {
    const std::string_view text = Trim(line);
    const std::size_t close = text.find(']');
    if (!text.starts_with('[') || close == std::string_view::npos) return std::nullopt;
    return Trim(text.substr(1, close - 1));
}

struct KeyLine {
    std::string_view Key;
    std::string_view Value;
};

// A line "key=value"; comment lines start with ';' or '#'.
std::optional<KeyLine> KeyLineOf(std::string_view line) {
    const std::string_view text = Trim(line);
    const std::size_t equals = text.find('=');
    if (text.starts_with(';') || text.starts_with('#') || equals == std::string_view::npos) return std::nullopt;
    const std::string_view key = Trim(text.substr(0, equals));
    if (key.empty()) return std::nullopt;
    return KeyLine{key, Trim(text.substr(equals + 1))};
}

// The whole of text as a number in base, or nothing.
std::optional<std::int32_t> ParseWhole(std::string_view text, int base) {
    std::int32_t value = 0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value, base);
    if (error != std::errc{} || stop != end) return std::nullopt;
    return value;
}

// Decimal with an optional sign, or hexadecimal after "0x" or "0X" when the
// value is longer than the prefix; anything else is no number.
std::optional<std::int32_t> ParseInteger(std::string_view text) {
    const bool hexadecimal = text.size() > 2 && (text.starts_with("0x") || text.starts_with("0X"));
    const std::size_t prefix = hexadecimal ? 2 : text.starts_with('+') ? 1 : 0;
    const std::string_view number = text.substr(prefix);
    // from_chars takes a minus sign in any base; behind a prefix it is no number.
    if (prefix > 0 && number.starts_with('-')) return std::nullopt;
    return ParseWhole(number, hexadecimal ? 16 : 10);
}

// The lines of an INI file, without their line ends.
class IniText {
public:
    explicit IniText(std::string_view text);

    [[nodiscard]] std::optional<std::int32_t> ReadInteger(std::string_view section, std::string_view key) const;
    void WriteString(std::string_view section, std::string_view key, std::string_view value);
    // The file's new contents: every line ends in CR LF.
    [[nodiscard]] std::string Text() const;

private:
    // The first section of that name and its first key of that name count;
    // later duplicates are left alone.
    [[nodiscard]] std::optional<std::size_t> FindSection(std::string_view section) const;
    [[nodiscard]] std::size_t SectionEnd(std::size_t header) const;
    [[nodiscard]] std::optional<std::size_t> FindKey(std::size_t header, std::string_view key) const;
    [[nodiscard]] std::size_t NewKeyPosition(std::size_t header) const;
    std::size_t AppendSection(std::string_view section);

    bool HasByteOrderMark = false;
    std::vector<std::string> Lines;
};

IniText::IniText(std::string_view text) : HasByteOrderMark(text.starts_with(Utf8ByteOrderMark)) {
    if (HasByteOrderMark) text.remove_prefix(Utf8ByteOrderMark.size());
    while (!text.empty()) {
        const std::size_t end = std::min(text.find('\n'), text.size());
        std::string_view line = text.substr(0, end);
        if (line.ends_with('\r')) line.remove_suffix(1);
        Lines.emplace_back(line);
        text.remove_prefix(std::min(end + 1, text.size()));
    }
}

std::optional<std::size_t> IniText::FindSection(std::string_view section) const {
    for (std::size_t i = 0; i < Lines.size(); ++i) {
        const std::optional<std::string_view> name = SectionNameOf(Lines[i]);
        if (name && EqualIgnoringCase(*name, section)) return i;
    }
    return std::nullopt;
}

std::size_t IniText::SectionEnd(std::size_t header) const {
    std::size_t end = header + 1;
    while (end < Lines.size() && !SectionNameOf(Lines[end])) ++end;
    return end;
}

std::optional<std::size_t> IniText::FindKey(std::size_t header, std::string_view key) const {
    const std::size_t end = SectionEnd(header);
    for (std::size_t i = header + 1; i < end; ++i) {
        const std::optional<KeyLine> line = KeyLineOf(Lines[i]);
        if (line && EqualIgnoringCase(line->Key, key)) return i;
    }
    return std::nullopt;
}

// Behind the section's last line that is not blank, so that the empty lines
// that part it from the next section stay where they are.
std::size_t IniText::NewKeyPosition(std::size_t header) const {
    std::size_t position = SectionEnd(header);
    while (position > header + 1 && Trim(Lines[position - 1]).empty()) --position;
    return position;
}

std::size_t IniText::AppendSection(std::string_view section) {
    if (!Lines.empty() && !Trim(Lines.back()).empty()) Lines.emplace_back();
    std::string header(1, '[');
    header.append(section).push_back(']');
    Lines.push_back(std::move(header));
    return Lines.size() - 1;
}

std::optional<std::int32_t> IniText::ReadInteger(std::string_view section, std::string_view key) const {
    const std::optional<std::size_t> header = FindSection(section);
    const std::optional<std::size_t> line = header ? FindKey(*header, key) : std::nullopt;
    return line ? ParseInteger(KeyLineOf(Lines[*line])->Value) : std::nullopt;
}

void IniText::WriteString(std::string_view section, std::string_view key, std::string_view value) {
    std::optional<std::size_t> header = FindSection(section);
    if (!header) header = AppendSection(section);
    if (const std::optional<std::size_t> line = FindKey(*header, key)) {
        // The key keeps its spelling from the file.
        Lines[*line] = std::string(KeyLineOf(Lines[*line])->Key) + "=" + std::string(value);
    } else {
        const auto position = static_cast<std::ptrdiff_t>(NewKeyPosition(*header));
        Lines.insert(Lines.begin() + position, std::string(key) + "=" + std::string(value));
    }
}

std::string IniText::Text() const {
    std::string text(HasByteOrderMark ? Utf8ByteOrderMark : std::string_view{});
    for (const std::string& line : Lines) (text += line) += LineEnd;
    return text;
}

// The game's own file is a few lines long. A bigger one is not read at all,
// so that whatever has been put there can neither fill the memory nor hold
// the game up; it counts as unreadable.
constexpr std::size_t MaxOptionsFileSize = std::size_t{1} << 20;

struct LoadedText {
    std::string Text;
    int Error = 0;  // the system error; a missing file is no error, just empty
};

// Only a regular file is read: a device or a pipe in its place holds no
// options, and reading one might never end. O_NONBLOCK keeps the open of a
// pipe from waiting for a writer.
LoadedText LoadText(const std::filesystem::path& path) {
    const FileDescriptor file(path, O_RDONLY | O_NONBLOCK);
    if (!file.IsOpen()) return {{}, file.Error() == ENOENT ? 0 : file.Error()};
    struct stat info {};
    if (::fstat(file.Get(), &info) != 0) return {{}, errno};
    if (!S_ISREG(info.st_mode)) return {};

    LoadedText loaded;
    std::array<std::byte, 4096> chunk{};
    for (off_t offset = 0;; offset += static_cast<off_t>(chunk.size())) {
        const std::ptrdiff_t got = ReadAt(file, chunk, offset);
        if (got < 0) return {{}, static_cast<int>(-got)};
        loaded.Text.append(reinterpret_cast<const char*>(chunk.data()), static_cast<std::size_t>(got));
        if (loaded.Text.size() > MaxOptionsFileSize) return {{}, EFBIG};
        if (got < static_cast<std::ptrdiff_t>(chunk.size())) return loaded;
    }
}

std::span<const std::byte> BytesOf(std::string_view text) {
    return std::as_bytes(std::span(text));
}

int TruncateTo(const FileDescriptor& file, std::size_t size) {
    return ::ftruncate(file.Get(), static_cast<off_t>(size)) == 0 ? 0 : errno;
}

// A device in the file's place is simply written to.
int WriteToDevice(FileDescriptor& file, std::string_view text) {
    const int error = WriteAllAt(file, BytesOf(text), 0);
    return error != 0 ? error : file.Close();
}

// Claims the disk space for the first size bytes of the file without changing
// its bytes or its length. A file system that cannot do so leaves it to the write.
int ClaimSpace(const FileDescriptor& file, std::size_t size) {
    if (::fallocate(file.Get(), FALLOC_FL_KEEP_SIZE, 0, static_cast<off_t>(size)) == 0 || errno == EOPNOTSUPP) {
        return 0;
    }
    return errno;
}

// Rewrites the file where it stands, for when no new file can be made beside
// it. The space for the new text is claimed first, so that a full disk stops
// the write before any byte has changed; should a write fail all the same (a
// size limit, say), the old text is put back.
int OverwriteInPlace(FileDescriptor& file, std::string_view text, std::string_view oldText) {
    if (const int error = ClaimSpace(file, text.size()); error != 0) return error;
    int error = WriteAllAt(file, BytesOf(text), 0);
    if (error == 0) error = TruncateTo(file, text.size());
    if (error != 0) {
        static_cast<void>(WriteAllAt(file, BytesOf(oldText), 0));
        static_cast<void>(TruncateTo(file, oldText.size()));
        return error;
    }
    return file.Close();
}

// Writes the whole text into the new file, with the old file's permissions
// when there is one, and has it on the disk before it takes the old one's place.
int WriteNewFile(FileDescriptor& file, std::string_view text, const struct stat* old) {
    if (const int error = WriteAllAt(file, BytesOf(text), 0); error != 0) return error;
    if (old != nullptr && ::fchmod(file.Get(), old->st_mode & 07777) != 0) return errno;
    if (::fsync(file.Get()) != 0) return errno;
    return file.Close();
}

// A link is followed, so that the file it points to is replaced and the link stays.
std::filesystem::path ResolvedPath(const std::filesystem::path& path) {
    std::error_code error;
    std::filesystem::path target = std::filesystem::canonical(path, error);
    return error ? path : target;
}

// The folder takes no new file, or the disk or a size limit leaves no room
// for a second copy of the file beside the first.
bool NoRoomForANewFile(int systemError) {
    return systemError == EACCES || systemError == EPERM || systemError == EROFS || systemError == ENOSPC ||
           systemError == EDQUOT || systemError == EFBIG;
}

// Writes the text into a new file beside the target and moves it into the
// target's place in one step; whatever fails on the way, the target stays as
// it was and the new file is removed again.
int ReplaceWithNewFile(const std::filesystem::path& target, std::string_view text, const struct stat* old) {
    std::filesystem::path fresh = target;
    fresh += ".tmp";
    ::unlink(fresh.c_str());  // left behind by a program that was stopped while saving
    FileDescriptor file(fresh, O_WRONLY | O_CREAT | O_EXCL);
    if (!file.IsOpen()) return file.Error();
    int error = WriteNewFile(file, text, old);
    if (error == 0 && ::rename(fresh.c_str(), target.c_str()) != 0) error = errno;
    if (error != 0) ::unlink(fresh.c_str());
    return error;
}

// A write leaves either the old file or the new one, never a mixture. The
// old file is opened for writing all the same, because whether it may be
// changed is its own say, even where the folder would let a new file replace
// it. Where no new file fits, the file is rewritten where it stands.
int SaveText(const std::filesystem::path& path, std::string_view text, std::string_view oldText) {
    const std::filesystem::path target = ResolvedPath(path);
    FileDescriptor existing(target, O_WRONLY | O_NONBLOCK);
    if (!existing.IsOpen() && existing.Error() != ENOENT) return existing.Error();
    struct stat old {};
    if (existing.IsOpen() && ::fstat(existing.Get(), &old) != 0) return errno;
    if (existing.IsOpen() && !S_ISREG(old.st_mode)) return WriteToDevice(existing, text);

    const int error = ReplaceWithNewFile(target, text, existing.IsOpen() ? &old : nullptr);
    if (error != 0 && existing.IsOpen() && NoRoomForANewFile(error)) return OverwriteInPlace(existing, text, oldText);
    return error;
}

std::string SaveFailure(int systemError) {
    return "Die Optionen konnten nicht gespeichert werden: " + IoErrorText(IoErrorCodeOf(systemError));
}

}  // namespace

std::filesystem::path OptionsPath(const std::filesystem::path& folder) {
    return folder / "Options.ini";
}

void ReadOptions(GameState& state, const std::filesystem::path& folder) {
    // An unreadable file counts as a missing one: reading never fails.
    const IniText ini(LoadText(OptionsPath(folder)).Text);
    state.ShowGrid = ini.ReadInteger(OptionsSection, GridKey).value_or(DefaultGrid) != 0;
    const std::int32_t style = ini.ReadInteger(OptionsSection, BlockTypeKey).value_or(DefaultBlockType);
    state.BlockStyle = static_cast<std::int8_t>(style >= 0 && style < BlockStyleCount ? style : 0);
}

std::optional<std::string> WriteOptions(const GameState& state, const std::filesystem::path& folder) {
    const std::filesystem::path path = OptionsPath(folder);
    const LoadedText loaded = LoadText(path);
    if (loaded.Error != 0) return SaveFailure(loaded.Error);

    IniText ini(loaded.Text);
    ini.WriteString(OptionsSection, GridKey, state.ShowGrid ? "1" : "0");
    ini.WriteString(OptionsSection, BlockTypeKey, std::to_string(state.BlockStyle));
    if (const int error = SaveText(path, ini.Text(), loaded.Text); error != 0) return SaveFailure(error);
    return std::nullopt;
}
