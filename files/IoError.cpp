#include "files/IoError.h"

#include <algorithm>
#include <array>
#include <cerrno>

namespace {

// The codes that have a meaning of their own in the table of file errors.
constexpr std::array TableCodes{IoErrorCode::FileNotFound,  IoErrorCode::InvalidFileName,
                                IoErrorCode::TooManyOpenFiles, IoErrorCode::AccessDenied,
                                IoErrorCode::ReadBeyondEnd, IoErrorCode::DiskFull,
                                IoErrorCode::FileNotOpen};

}  // namespace

int IoErrorCodeOf(int systemError) noexcept {
    using namespace IoErrorCode;
    switch (systemError) {
    case ENOENT:
        return FileNotFound;
    case ENAMETOOLONG:
    case EINVAL:
    case ENOTDIR:
    case ELOOP:
        return InvalidFileName;
    case EMFILE:
    case ENFILE:
        return TooManyOpenFiles;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:  // a folder where the file should be cannot be opened as one
        return AccessDenied;
    case ENOSPC:
    case EDQUOT:
        return DiskFull;
    default:
        // Any other number is shown as it is, unless it would be taken for one
        // of the codes above (EIO is 5, the network errors are 100 to 103).
        return std::ranges::find(TableCodes, systemError) != TableCodes.end() ? DeviceFailure : systemError;
    }
}

std::string IoErrorText(int code) {
    using namespace IoErrorCode;
    switch (code) {
    case FileNotFound:
        return "Datei nicht gefunden";
    case InvalidFileName:
        return "Ungültiger Dateiname";
    case TooManyOpenFiles:
        return "Zu viele geöffnete Dateien";
    case AccessDenied:
        return "Dateizugriff verweigert";
    case ReadBeyondEnd:
        return "Versuch hinter dem Dateiende zu lesen";
    case DiskFull:
        return "Zu wenig Speicherplatz";
    default:
        return "E/A-Fehler " + std::to_string(code);
    }
}

HighScoreIoError::HighScoreIoError(int code) : std::runtime_error(IoErrorText(code)), ErrorCode(code) {}
