#pragma once
// Composing a mail for the user to send. The desktop has no mail window: it
// writes the message as a standard .eml file (RFC 5322 with MIME parts) into
// an outbox folder, where any mail program opens it.
#include <string>
#include <vector>

namespace engine {

struct MailAttachment {
  std::string path;
  // Empty: taken from the file's extension.
  std::string mimeType;
};

struct MailMessage {
  std::vector<std::string> to;
  std::vector<std::string> cc;
  std::vector<std::string> bcc;
  std::string subject;
  std::string body;
  bool isHtml = false;
  std::vector<MailAttachment> attachments;
};

class MailComposer {
 public:
  virtual ~MailComposer() = default;
  virtual bool canSendMail() const = 0;
  virtual bool compose(const MailMessage& message) = 0;
};

// The parts of a message that differ from one writing to the next.
struct MailEnvelope {
  std::string from = "zendra <outbox@localhost>";
  std::string date;       // RFC 5322 date; empty: now
  std::string messageId;  // without the angle brackets; empty: made up
  std::string boundary;   // empty: made up
};

// The whole message text with CRLF line ends. Recipients that could break
// the header are dropped with a logged error; an attachment that cannot be
// read is left out with a logged error.
std::string buildMailText(const MailMessage& message, const MailEnvelope& envelope = {});

// A plain address: no spaces, controls, separators or angle brackets, one "@".
bool isPlainMailAddress(const std::string& address);

class OutboxMailComposer : public MailComposer {
 public:
  // Writes into documentsFolder/"outbox".
  explicit OutboxMailComposer(std::string documentsFolder, MailEnvelope envelope = {});
  bool canSendMail() const override { return true; }
  bool compose(const MailMessage& message) override;
  // The file the last compose wrote; empty before.
  const std::string& lastPath() const { return lastPath_; }

 private:
  std::string outbox_;
  MailEnvelope envelope_;
  std::string lastPath_;
};

class RecordingMailComposer : public MailComposer {
 public:
  bool available = true;
  std::vector<MailMessage> composed;

  bool canSendMail() const override { return available; }
  bool compose(const MailMessage& message) override {
    if (!available) return false;
    composed.push_back(message);
    return true;
  }
};

}  // namespace engine
