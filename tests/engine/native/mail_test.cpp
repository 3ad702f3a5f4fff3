/*
 * Composes mails into an outbox folder and reads them back with Python's mail parser, so the
 * format is judged by an independent reader. The composer writes a numbered .eml file,
 * parseWithPython runs the script in a child process, and the tests compare the resulting JSON
 * with the message they built. The fixture's tests are skipped when python3 cannot be run. The
 * later tests need no Python: they check the text builder, the address check and the recording
 * composer directly.
 */
#include "engine/native/mail.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include "../net/scratchfolder.h"
#include "engine/core/log.h"

namespace engine {
namespace {

// Runs a program without a shell and returns what it printed; nothing when
// it cannot run or fails.
std::optional<std::string> runProgram(const std::vector<std::string>& argv) {
  int pipeFds[2];
  if (::pipe(pipeFds) != 0) return std::nullopt;
  std::vector<char*> args;
  // The pointers refer to strings in argv, which outlives the call. The cast is needed because
  // execvp takes non-const pointers.
  for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  // execvp finds the end of the arguments by this null pointer.
  args.push_back(nullptr);
  pid_t pid = ::fork();
  // The child sends its output into the pipe and becomes the program. If execvp returns, it has
  // failed, and _exit ends the copy at once with 127, without running the test process's exit
  // handlers.
  if (pid == 0) {
    ::dup2(pipeFds[1], STDOUT_FILENO);
    ::close(pipeFds[0]);
    ::close(pipeFds[1]);
    ::execvp(args[0], args.data());
    ::_exit(127);
  }
  ::close(pipeFds[1]);
  // The parent's own write end had to be closed first: while it is open, read would wait for more
  // instead of returning 0.
  std::string out;
  char buf[4096];
  ssize_t n;
  while ((n = ::read(pipeFds[0], buf, sizeof buf)) > 0) out.append(buf, static_cast<size_t>(n));
  ::close(pipeFds[0]);
  // Waiting comes after reading to the end. A child that fills the pipe blocks until someone
  // reads, so waiting first could hang both.
  int status = 0;
  ::waitpid(pid, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return std::nullopt;
  return out;
}

// Python's standard mail parser reads the file back and reports it as JSON.
constexpr const char* kParser = R"(
import sys, json, email
from email import policy
msg = email.message_from_binary_file(open(sys.argv[1], 'rb'), policy=policy.default)
body = msg.get_body(preferencelist=('html', 'plain'))
out = {
  'defects': len(msg.defects),
  'keys': list(msg.keys()),
  'from': str(msg['From']),
  'to': [a.addr_spec for a in msg['To'].addresses] if msg['To'] else [],
  'cc': [a.addr_spec for a in msg['Cc'].addresses] if msg['Cc'] else [],
  'subject': str(msg['Subject']),
  'bodyType': body.get_content_type(),
  'body': body.get_content(),
  'attachments': [{'name': p.get_filename(), 'type': p.get_content_type(),
                   'hex': p.get_payload(decode=True).hex()} for p in msg.iter_attachments()],
}
print(json.dumps(out))
)";

std::optional<nlohmann::json> parseWithPython(const std::string& path) {
  auto out = runProgram({"python3", "-c", kParser, path});
  // No output means that Python failed; output that is not JSON makes parse throw instead.
  if (!out) return std::nullopt;
  return nlohmann::json::parse(*out);
}

std::string hexOf(const std::string& bytes) {
  static const char* digits = "0123456789abcdef";
  std::string out;
  // Unsigned, so that bytes from 0x80 up do not give a negative index. The byte 0xA5 gives "a"
  // from its high half and "5" from its low half.
  for (unsigned char c : bytes) {
    out += digits[c >> 4];
    out += digits[c & 15];
  }
  return out;
}

class MailTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A skip in SetUp also keeps the test's body from running.
    if (!runProgram({"python3", "-c", "import email"})) GTEST_SKIP() << "python3 is not installed";
  }
  testing::ScratchFolder docs;
  const std::string drawing = std::string(ZENDRA_FIXTURES_DIR) + "/net/drawing.png";
};

TEST_F(MailTest, TheOutboxMessageParsesBackWithItsAttachmentIntact) {
  // A second attachment with every byte value, named outside ASCII.
  std::string allBytes;
  // The bytes include NUL, CR and LF, so the attachment comes back whole only if it is encoded for
  // transport.
  for (int i = 0; i < 256; ++i) allBytes += static_cast<char>(i);
  ASSERT_TRUE(testing::writeWhole(docs.path() / "données é.bin", allBytes));
  MailMessage m;
  m.to = {"parent@example.com", "other@example.org"};
  m.cc = {"copy@example.net"};
  // Characters outside ASCII and the length force both encoding and folding, and the parser must
  // join the pieces to the same text.
  m.subject = "Mon dessin — ¡mira! 🎨 and a rather long subject line that has to be folded somewhere";
  m.body = "<p>Look at my drawing: ünïcödé</p>";
  m.isHtml = true;
  m.attachments = {{drawing, ""}, {(docs.path() / "données é.bin").string(), ""}};

  LogCapture logs;
  OutboxMailComposer composer(docs.str());
  ASSERT_TRUE(composer.compose(m));
  // The folder is new, so numbering starts at 1.
  EXPECT_EQ(composer.lastPath(), (docs.path() / "outbox" / "mail-1.eml").string());
  EXPECT_TRUE(logs.contains("[Mail] - mail written to " + composer.lastPath()));

  auto parsed = parseWithPython(composer.lastPath());
  ASSERT_TRUE(parsed.has_value());
  const auto& j = *parsed;
  EXPECT_EQ(j["defects"], 0);
  EXPECT_EQ(j["to"], nlohmann::json({"parent@example.com", "other@example.org"}));
  EXPECT_EQ(j["cc"], nlohmann::json({"copy@example.net"}));
  EXPECT_EQ(j["subject"], m.subject);
  EXPECT_EQ(j["bodyType"], "text/html");
  EXPECT_EQ(j["body"], m.body);
  ASSERT_EQ(j["attachments"].size(), 2u);
  EXPECT_EQ(j["attachments"][0]["name"], "drawing.png");
  EXPECT_EQ(j["attachments"][0]["type"], "image/png");
  EXPECT_EQ(j["attachments"][0]["hex"], hexOf(testing::readWhole(drawing)));
  EXPECT_EQ(j["attachments"][1]["name"], "données é.bin");
  EXPECT_EQ(j["attachments"][1]["type"], "application/octet-stream");
  EXPECT_EQ(j["attachments"][1]["hex"], hexOf(allBytes));

  // Every line ends in CRLF and stays within the 78 characters of RFC 5322.
  std::string text = testing::readWhole(composer.lastPath());
  // Walks from one line feed to the next. For "ab\r\n" start is 0 and end is 3, so end - 1 is the
  // CR and end - start - 1 = 2 is the length without the line ending. The assertion keeps end - 1
  // inside the line.
  for (size_t start = 0, end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
    ASSERT_GT(end, start);
    EXPECT_EQ(text[end - 1], '\r');
    EXPECT_LE(end - start - 1, 78u) << text.substr(start, end - start);
  }
}

TEST_F(MailTest, HeaderInjectionIsDefused) {
  MailMessage m;
  // Just the second entry is a plain address. The others hold a line break, a display name in
  // front and a doubled @, and are dropped.
  m.to = {"kid@example.com\r\nBcc: spy@example.com", "ok@example.com", "Name <x@example.com>", "two@@x"};
  m.subject = "Hello\r\nBcc: spy@example.com";
  m.body = "plain body\nsecond line";
  LogCapture logs;
  OutboxMailComposer composer(docs.str());
  ASSERT_TRUE(composer.compose(m));
  auto j = parseWithPython(composer.lastPath());
  ASSERT_TRUE(j.has_value());
  EXPECT_EQ((*j)["to"], nlohmann::json({"ok@example.com"}));
  // CR and LF become one space each, hence the two spaces; the rest stays part of the subject and
  // starts no header of its own.
  EXPECT_EQ((*j)["subject"], "Hello  Bcc: spy@example.com");
  for (const auto& key : (*j)["keys"]) EXPECT_NE(key, "Bcc");
  EXPECT_EQ((*j)["bodyType"], "text/plain");
  EXPECT_EQ((*j)["body"], "plain body\nsecond line");
  EXPECT_TRUE(logs.contains("dropping malformed address"));
}

TEST_F(MailTest, AMissingAttachmentIsLeftOutAndEarlierMailsStay) {
  OutboxMailComposer composer(docs.str());
  MailMessage first;
  first.subject = "one";
  ASSERT_TRUE(composer.compose(first));
  MailMessage second;
  second.subject = "two";
  second.attachments = {{(docs.path() / "gone.png").string(), ""}, {drawing, "image/png"}};
  LogCapture logs;
  ASSERT_TRUE(composer.compose(second));
  // The number moves on to 2, so mail-1.eml is still there to be read below.
  EXPECT_EQ(composer.lastPath(), (docs.path() / "outbox" / "mail-2.eml").string());
  EXPECT_TRUE(logs.contains("[Mail] - Error: cannot read attachment"));
  auto one = parseWithPython((docs.path() / "outbox" / "mail-1.eml").string());
  auto two = parseWithPython(composer.lastPath());
  ASSERT_TRUE(one && two);
  EXPECT_EQ((*one)["subject"], "one");
  EXPECT_EQ((*two)["attachments"].size(), 1u);
  EXPECT_EQ((*two)["attachments"][0]["name"], "drawing.png");
}

TEST(MailText, ASubjectThatIsNotUtf8StillEnds) {
  MailMessage m;
  // The subject is 200 continuation bytes without a character start. Code that looks for a
  // character boundary to split at finds none here, and must still move forward for this call to
  // return.
  m.subject = std::string(200, '\x80');
  std::string text = buildMailText(m);
  EXPECT_NE(text.find("Subject: =?UTF-8?B?"), std::string::npos);
}

TEST(MailAddress, PlainAddressesOnly) {
  for (const std::string ok : {"a@b.c", "first.last+tag@example.co.uk"}) EXPECT_TRUE(isPlainMailAddress(ok)) << ok;
  // The last entry passes its length, as otherwise the string would end at the NUL and become
  // "a@b".
  const std::string bads[] = {"", "a", "@b", "a@", "a@b@c", "a b@c", "a@b.c\n", "<a@b.c>", "a,b@c", std::string("a@b\0c", 5)};
  for (const std::string& bad : bads) {
    EXPECT_FALSE(isPlainMailAddress(bad)) << bad;
  }
}

TEST(RecordingMailComposer, RecordsWhatWasComposed) {
  RecordingMailComposer mail;
  MailMessage m;
  m.subject = "s";
  EXPECT_TRUE(mail.compose(m));
  // When unavailable, compose returns false and records nothing, so one message remains.
  mail.available = false;
  EXPECT_FALSE(mail.canSendMail());
  EXPECT_FALSE(mail.compose(m));
  ASSERT_EQ(mail.composed.size(), 1u);
  EXPECT_EQ(mail.composed[0].subject, "s");
}

}  // namespace
}  // namespace engine
