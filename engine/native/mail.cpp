/*
 * Turns a message into the text of a mail file and stores it under a free name in the outbox. The
 * shared headers come first, then either the body alone or, when at least one attachment could be
 * read, a multipart text with the body and each attachment between boundary lines. Values pass
 * through helpers that keep them on one line, encode or quote them before they enter a header,
 * while bodies and attachments travel as base64. Composing remembers the path only once the file
 * is written.
 */
#include "engine/native/mail.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <ctime>
#include <filesystem>

#include "engine/core/log.h"
#include "engine/io/files.h"
#include "engine/native/randomhex.h"
#include "engine/net/base64.h"

namespace engine {
namespace {

constexpr const char* kTag = "Mail";
constexpr const char* kCrlf = "\r\n";

// strchr also finds the terminating zero; a zero byte is in no set here.
bool inSet(unsigned char c, const char* set) { return c != 0 && std::strchr(set, c) != nullptr; }

std::string nowAsMailDate() {
  std::time_t t = std::time(nullptr);
  std::tm utc{};
  gmtime_r(&t, &utc);
  char buf[64];
  // The zone is the fixed text +0000 because gmtime_r has already given UTC.
  std::strftime(buf, sizeof buf, "%a, %d %b %Y %H:%M:%S +0000", &utc);
  return buf;
}

bool isAscii(const std::string& s) {
  return std::all_of(s.begin(), s.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// A header value on one line: line breaks and other controls become spaces.
std::string oneLine(std::string s) {
  for (auto& c : s) {
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = ' ';
  }
  return s;
}

// RFC 2047 encoded words for text outside ASCII, cut between UTF-8
// sequences so that no word splits a letter.
std::string encodedWords(const std::string& text) {
  if (isAscii(text)) return text;
  std::string out;
  // 39 bytes are 13 groups of three, so base64 makes 52 characters of them and the markers around
  // the word add 12. If the cut at 39 would fall on the second byte of a two-byte letter, end
  // steps back to 38 and the next word starts with the whole letter.
  std::size_t i = 0;
  while (i < text.size()) {
    // 39 bytes make a word of 64 characters, within a 78-character line.
    std::size_t end = std::min(text.size(), i + 39);
    while (end > i && end < text.size() && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
    // Text that is not UTF-8 may have no place to cut: cut anyway.
    if (end == i) end = std::min(text.size(), i + 39);
    // A line break followed by a space continues the header. Readers drop the white space between
    // neighbouring encoded words, so the text joins up again.
    if (!out.empty()) out += "\r\n ";
    out += "=?UTF-8?B?" + base64::encode(std::string_view(text).substr(i, end - i)) + "?=";
    i = end;
  }
  return out;
}

// Base64 in lines of 76 characters, as MIME wants.
std::string base64Lines(std::string_view bytes) {
  std::string coded = base64::encode(bytes);
  std::string out;
  // 76 is a multiple of four, so no base64 group is split between lines. The last line gets its
  // line end too, which buildMailText relies on before a boundary; empty input gives no line at
  // all.
  for (std::size_t i = 0; i < coded.size(); i += 76) out += coded.substr(i, 76) + kCrlf;
  return out;
}

std::string mimeTypeFor(const std::string& path) {
  std::string ext = std::filesystem::path(path).extension().string();
  for (auto& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (ext == ".png") return "image/png";
  if (ext == ".jpg" || ext == ".jpeg") return "image/jpeg";
  if (ext == ".gif") return "image/gif";
  if (ext == ".pdf") return "application/pdf";
  if (ext == ".txt") return "text/plain";
  return "application/octet-stream";
}

// The type goes unquoted into a header line, so spaces, semicolons, quotes and line breaks are
// refused; attachmentPart then falls back to the general binary type.
bool isMimeType(const std::string& t) {
  auto slash = t.find('/');
  return slash != std::string::npos && slash > 0 && slash + 1 < t.size() &&
         std::all_of(t.begin(), t.end(), [](unsigned char c) { return std::isalnum(c) || inSet(c, "/+-."); });
}

// filename="..." for ASCII names, RFC 2231 filename*= otherwise.
std::string fileNameParameter(std::string name) {
  name = oneLine(name);
  if (isAscii(name)) {
    std::string quoted;
    for (char c : name) {
      // A bare quote would end the quoted name early, and a backslash would swallow the character
      // after it.
      if (c == '"' || c == '\\') quoted += '\\';
      quoted += c;
    }
    return "filename=\"" + quoted + "\"";
  }
  std::string out = "filename*=UTF-8''";
  static const char* hex = "0123456789ABCDEF";
  for (unsigned char c : name) {
    if (std::isalnum(c) || inSet(c, "-._~")) {
      out += static_cast<char>(c);
    } else {
      // Each other byte becomes a percent sign and two digits, high half first: the UTF-8 bytes of
      // "é", C3 and A9, become "%C3%A9". The loop variable must be unsigned for the shift to give
      // an index from 0 to 15.
      out += '%';
      out += hex[c >> 4];
      out += hex[c & 15];
    }
  }
  return out;
}

std::string addressHeader(const char* name, const std::vector<std::string>& list) {
  std::vector<std::string> kept;
  for (const auto& a : list) {
    if (isPlainMailAddress(a)) kept.push_back(a);
    else log::error(kTag, "dropping malformed address \"" + oneLine(a) + "\"");
  }
  // Without a usable address the result is empty, so the caller can join the three headers and an
  // unused one leaves no line behind.
  if (kept.empty()) return {};
  std::string out = std::string(name) + ": ";
  for (std::size_t i = 0; i < kept.size(); ++i) out += (i ? ",\r\n " : "") + kept[i];
  return out + kCrlf;
}

std::string bodyPart(const MailMessage& m) {
  std::string out = std::string("Content-Type: ") + (m.isHtml ? "text/html" : "text/plain") + "; charset=utf-8" + kCrlf;
  // The second line end makes the blank line that closes the headers. In a mail without
  // attachments these lines simply continue the message's own headers.
  out += std::string("Content-Transfer-Encoding: base64") + kCrlf + kCrlf;
  return out + base64Lines(m.body);
}

std::string attachmentPart(const MailAttachment& a, const std::string& bytes) {
  std::string type = a.mimeType.empty() ? mimeTypeFor(a.path) : a.mimeType;
  if (!isMimeType(type)) type = "application/octet-stream";
  const std::string param = fileNameParameter(std::filesystem::path(a.path).filename().string());
  std::string out = "Content-Type: " + type + kCrlf;
  out += std::string("Content-Transfer-Encoding: base64") + kCrlf;
  out += "Content-Disposition: attachment; " + param + kCrlf + kCrlf;
  return out + base64Lines(bytes);
}

}  // namespace

bool isPlainMailAddress(const std::string& a) {
  if (a.empty() || a.size() > 254 || std::count(a.begin(), a.end(), '@') != 1) return false;
  if (a.front() == '@' || a.back() == '@') return false;
  return std::none_of(a.begin(), a.end(), [](unsigned char c) {
    return c <= 0x20 || c == 0x7f || inSet(c, "<>,;:\"()[]\\");
  });
}

// The attachments are read before the layout is chosen, because only then is it known whether any
// part besides the body exists.
std::string buildMailText(const MailMessage& m, const MailEnvelope& envelope) {
  std::string head;
  head += "From: " + oneLine(envelope.from) + kCrlf;
  head += addressHeader("To", m.to) + addressHeader("Cc", m.cc) + addressHeader("Bcc", m.bcc);
  // Line breaks are flattened before encoding, not after: encodedWords adds folds of its own that
  // must stay.
  head += "Subject: " + encodedWords(oneLine(m.subject)) + kCrlf;
  head += "Date: " + (envelope.date.empty() ? nowAsMailDate() : oneLine(envelope.date)) + kCrlf;
  head += "Message-ID: <" + (envelope.messageId.empty() ? randomHex(24) + "@zendra.local" : oneLine(envelope.messageId)) + ">" + kCrlf;
  head += std::string("MIME-Version: 1.0") + kCrlf;
  // Mail programs open a message marked so as a draft ready to send.
  head += std::string("X-Unsent: 1") + kCrlf;

  std::vector<std::string> parts;
  for (const auto& a : m.attachments) {
    auto bytes = files::readText(a.path);
    if (!bytes) {
      log::error(kTag, "cannot read attachment " + a.path);
      continue;
    }
    parts.push_back(attachmentPart(a, *bytes));
  }
  if (parts.empty()) return head + bodyPart(m);

  // Base64 never holds "=_", so the boundary cannot occur inside a part.
  const std::string boundary = envelope.boundary.empty() ? "=_zendra_" + randomHex(24) : envelope.boundary;
  std::string out = head + "Content-Type: multipart/mixed; boundary=\"" + boundary + "\"" + kCrlf + kCrlf;
  // Mail programs that know MIME skip text before the first boundary; others show it.
  out += std::string("This is a message in MIME format.") + kCrlf;
  out += "--" + boundary + kCrlf + bodyPart(m);
  // The headers and the base64 lines of a part end in a line break, so the next boundary starts on
  // a line of its own.
  for (const auto& p : parts) out += "--" + boundary + kCrlf + p;
  // Two dashes after the boundary mark the end of the last part.
  return out + "--" + boundary + "--" + kCrlf;
}

OutboxMailComposer::OutboxMailComposer(std::string documentsFolder, MailEnvelope envelope)
    : outbox_((std::filesystem::path(documentsFolder) / "outbox").string()), envelope_(std::move(envelope)) {}

bool OutboxMailComposer::compose(const MailMessage& message) {
  std::error_code ec;
  std::filesystem::create_directories(outbox_, ec);
  // The first free name; an earlier mail is never overwritten.
  std::string path;
  for (int n = 1; n < 100000; ++n) {
    std::string candidate = (std::filesystem::path(outbox_) / ("mail-" + std::to_string(n) + ".eml")).string();
    if (!std::filesystem::exists(candidate, ec)) {
      path = candidate;
      break;
    }
  }
  // An empty path means that the search found no free number. The message text is built only once
  // the folder is there.
  if (path.empty() || !files::makeFolders(outbox_) || !files::writeText(path, buildMailText(message, envelope_))) {
    log::error(kTag, "cannot write the mail into " + outbox_);
    return false;
  }
  // A failed compose leaves the path of the last successful one.
  lastPath_ = path;
  log::info(kTag, "mail written to " + path);
  return true;
}

}  // namespace engine
