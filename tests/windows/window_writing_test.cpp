// Writing the recorder's texts and clock through the program: allowed only
// after a complete reading in this run and only with the reading's password
// text; the parameter editor takes what the recorder keeps; the recorder's
// memory and the header show what was written.
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>

#include "app/windows/text_codec.h"
#include "app/windows/tf_edit_zt.h"
#include "app/windows/tf_pass.h"
#include "app/windows/tf_wr_prog_par.h"
#include "app/windows/tf_zetl.h"
#include "core/cp1251.h"
#include "core/sample_image.h"
#include "link/payloads.h"
#include "sim/recorder_memory.h"
#include "tests/windows/device_steps.h"

using namespace zt;
using namespace zt::wintest;

namespace {

// The message for both refused writings: before any reading, and after a file replaced what was
// read.
const QString kReadFirst = QStringLiteral("Перед записью необходимо выполнить чтение");

// Looks up an edit field by object name in the open editor, so it must only be called while
// TfEdit_ZT is modal.
QLineEdit* EditorField(const char* name) { return Modal<app::TfEdit_ZT>()->findChild<QLineEdit*>(name); }

QString Label(app::TfZetl& main, const char* name) { return main.findChild<QLabel*>(name)->text(); }

// The recorder's text field as the decoder reads it, cut to the 30 characters written.
std::string RecorderText(const std::string& image, HeaderField field) {
  return DecodedHeader(image).header[field].substr(0, link::kTextPayloadLength);
}

// The PC clock as the recorder would be set from it, in minutes since 2000.
std::uint32_t PcMinutes() {
  // Builds the same clock payload from the PC clock and converts its first six bytes back to
  // minutes through the simulator. A payload it cannot convert counts as 0.
  SystemClock clock;
  const std::string b = link::ClockPayload(clock);
  const auto byte = [&b](std::size_t i) { return static_cast<std::uint8_t>(b[i]); };
  return sim::ClockMinutes({byte(0), byte(1), byte(2), byte(3), byte(4), byte(5)}).value_or(0);
}

}  // namespace

class WindowWritingTest : public QObject {
  Q_OBJECT

 private slots:
  // Writing needs a complete reading in this run. It is refused at start, and refused again once
  // an opened file has replaced what was read. Both refusals leave the recorder's memory as
  // generated.
  void WritingBeforeAReadingOrAfterOpeningAFileIsRefused() {
    const std::string memory = GenerateSampleImage(21);
    RecorderProgram p(memory);
    QVERIFY(p.Start());
    app::TfZetl& main = p.Main();
    const auto file = p.folder.Files().ReportFolder() / "other.zt";
    test::WriteBytes(file, GenerateSampleImage(22));

    ScenarioDriver driver;
    Command(driver, main, "mZT_Write");
    driver.Step("refused at start", [&] { return driver.Messages().size() == 1 && InFront(main); }, [] {});
    ReadRecorder(driver, main);
    OpenFile(driver, main, file);
    Command(driver, main, "mZT_Write");
    driver.Step("refused after a file", [&] { return driver.Messages().size() == 2 && InFront(main); }, [&] {
      for (const ShownMessage& m : driver.Messages()) {
        driver.Check(m.text == kReadFirst, m.text);
        driver.Check(m.icon == QMessageBox::Critical, "an error box");
      }
      driver.Check(p.recorder.Image() == memory, "the recorder untouched");
    });
    driver.StepExit([&] { return p.StartWindow(); });
    QVERIFY2(driver.Run(), qPrintable(driver.Failures().join("; ")));
  }

  // After a reading, the editor opens with the header texts. It filters what is typed, then writes
  // the three texts and the clock.
  void WritesTheThreeTextsAndSetsTheClock() {
    const ExpectedImage expected = DecodeForTest(GenerateSampleImage(23));
    RecorderProgram p(expected.bytes);
    QVERIFY(p.Start());
    app::TfZetl& main = p.Main();
    const QString enterprise = QStringLiteral("Завод №5 «Юг»");
    const QString branch = QStringLiteral("Ветка-Б");
    const QString meter = QStringLiteral("Счётчик G25");
    // Filled just before Enter in the editor step, and compared with the clock read after the
    // write.
    std::uint32_t before = 0;

    ScenarioDriver driver;
    ReadRecorder(driver, main);
    Command(driver, main, "mZT_Write");
    EnterPassword(driver, "1234");
    driver.Step("editor", [] { return Modal<app::TfEdit_ZT>() != nullptr; }, [&] {
      const struct {
        const char* edit;
        HeaderField field;
      } opened[] = {{"Factory", kHeaderEnterprise}, {"Tube", kHeaderBranch}, {"Meter", kHeaderMeter}};
      for (const auto& o : opened)
        driver.Check(EditorField(o.edit)->text() == app::FromCp1251(expected.image.header[o.field]),
                     QString(o.edit) + " opens with the header text");
      // Only what the recorder keeps goes in: 30 characters of its code page.
      QLineEdit* factory = EditorField("Factory");
      factory->clear();
      // 35 characters are typed, and the field keeps only the first 30.
      QTest::keyClicks(factory, QString(35, 'x'));
      driver.Check(factory->text() == QString(30, 'x'), "cut at 30 characters: " + factory->text());
      factory->clear();
      // The CJK character and the emoji are dropped, leaving exactly the enterprise text.
      TypeText(factory, QStringLiteral("Завод №5 中«Юг»😀"));
      driver.Check(factory->text() == enterprise, "characters outside the code page refused: " + factory->text());
      factory->insert(QStringLiteral("\t"));
      driver.Check(factory->text() == enterprise, "control characters refused: " + factory->text());
      EditorField("Tube")->setText(branch);
      EditorField("Meter")->clear();
      TypeText(EditorField("Meter"), meter);
      Modal<app::TfEdit_ZT>()->findChild<QCheckBox*>("chDateTime")->setChecked(true);
      SaveScreenshot(*Modal<app::TfEdit_ZT>(), "editor_window");
      before = PcMinutes();
      // Enter is queued with a zero timer so the step returns before the editor starts the writing
      // window.
      QTimer::singleShot(0, EditorField("Meter"), [] { QTest::keyClick(EditorField("Meter"), Qt::Key_Return); });
    });
    // The header labels already show the new texts while the writing window is open.
    driver.Step("header shows the texts", [&] { return Modal<app::TfWrProgPar>() != nullptr; }, [&] {
      driver.Check(Modal<app::TfWrProgPar>()->windowTitle() == "Запись данных - \"Регистратор магнитного поля\"", "title");
      SaveScreenshot(*Modal<app::TfWrProgPar>(), "writing_window");
      driver.Check(Label(main, "stFactory") == enterprise, "stFactory " + Label(main, "stFactory"));
      driver.Check(Label(main, "stTube") == branch, "stTube " + Label(main, "stTube"));
      driver.Check(Label(main, "stMeter") == meter, "stMeter " + Label(main, "stMeter"));
    });
    driver.Step("written", [&] { return !driver.Messages().isEmpty() && InFront(main); }, [&] {
      driver.Check(driver.Messages().size() == 1, "one message");
      driver.Check(driver.Messages().front().text == "Запись норма", driver.Messages().front().text);
      driver.Check(driver.Messages().front().icon == QMessageBox::Information, "an information box");
      driver.Check(driver.Messages().front().windowsOpen.contains("fWrProgPar"), "the window closes after the answer");
      const std::string memory = p.recorder.Image();
      // Each field is compared as the payload that ToCp1251 and TextPayload build from the typed
      // text, cut to the 30 characters the recorder holds.
      driver.Check(RecorderText(memory, kHeaderEnterprise) == link::TextPayload(app::ToCp1251(enterprise)), "enterprise written");
      driver.Check(RecorderText(memory, kHeaderBranch) == link::TextPayload(app::ToCp1251(branch)), "branch written");
      driver.Check(RecorderText(memory, kHeaderMeter) == link::TextPayload(app::ToCp1251(meter)), "meter written");
      const std::uint32_t set = sim::RecorderMemory(memory).Clock(), after = PcMinutes();
      // The recorder clock must fall between the PC minutes taken before Enter and after the
      // write.
      driver.Check(set >= before && set <= after, QStringLiteral("recorder clock %1 not in %2..%3").arg(set).arg(before).arg(after));
      driver.Check(p.Context().state.deviceRead, "writing again stays allowed");
      // The port stays open after a write, unlike after a reading or a refusal.
      driver.Check(p.Context().channel.IsOpen(), "the port stays open for the next password");
    });
    driver.StepExit([&] { return p.StartWindow(); });
    QVERIFY2(driver.Run(), qPrintable(driver.Failures().join("; ")));
  }

  // A password text other than the reading's is refused before the port opens. The correct one
  // sends only the password frame, and Escape in the editor writes nothing.
  void AnotherPasswordTextIsRefusedWithoutSendingAndCancelWritesNothing() {
    const std::string memory = GenerateSampleImage(24);
    RecorderProgram p(memory);
    QVERIFY(p.Start());
    app::TfZetl& main = p.Main();
    // The send indicator steps once a frame.
    const ActivitySteps sends(main, "prWr");
    // Taken once the password window is open, after the reading's frames, so later differences
    // count only the writing's frames.
    int sendsBefore = 0;
    QString headerBefore;

    ScenarioDriver driver;
    ReadRecorder(driver, main);
    Command(driver, main, "mZT_Write");
    driver.Step("count", [] { return Modal<app::TfPass>() != nullptr; }, [&] {
      sendsBefore = sends.Steps();
      headerBefore = Label(main, "stFactory");
    });
    // The same digits with a blank: not the reading's text.
    EnterPassword(driver, " 1234");
    driver.Step("refused", [&] { return driver.Messages().size() == 1 && Modal<app::TfPass>(); }, [&] {
      driver.Check(driver.Messages().front().text == "Ошибка пароля!!!", driver.Messages().front().text);
      // The send count is unchanged, so the refusal comes from comparing with the stored text, not
      // from the recorder.
      driver.Check(sends.Steps() == sendsBefore, "nothing sent");
      driver.Check(!p.Context().channel.IsOpen(), "port not opened");
    });
    EnterPassword(driver, "1234");
    driver.Step("editor", [] { return Modal<app::TfEdit_ZT>() != nullptr; }, [&] {
      EditorField("Factory")->setText("changed");
      Modal<app::TfEdit_ZT>()->findChild<QCheckBox*>("chDateTime")->setChecked(true);
      QTest::keyClick(EditorField("Factory"), Qt::Key_Escape);
    });
    driver.Step("cancelled", [&] { return InFront(main); }, [&] {
      // Exactly one more frame was sent, the accepted password. Nothing else followed the cancel.
      driver.Check(sends.Steps() == sendsBefore + 1, "only the password sent");
      driver.Check(Label(main, "stFactory") == headerBefore, "header unchanged");
      // Ticking chDateTime and then cancelling must not leave a clock correction pending.
      driver.Check(!p.Context().state.clockCorrection, "no clock correction");
      driver.Check(driver.Messages().size() == 1, "no further message");
    });
    // Nothing opens the writing window later either: well past the 50 ms of the deferred open.
    QElapsedTimer sinceCancel;
    driver.Step("start the wait", [] { return true; }, [&] { sinceCancel.start(); });
    // The 300 ms wait is six times the 50 ms deferred open, so a late writing window would have
    // appeared by now.
    driver.Step("no writing window", [&] { return sinceCancel.elapsed() > 300; }, [&] {
      driver.Check(Modal<app::TfWrProgPar>() == nullptr && InFront(main), "no writing");
      driver.Check(p.recorder.Image() == memory, "the recorder untouched");
    });
    driver.StepExit([&] { return p.StartWindow(); });
    QVERIFY2(driver.Run(), qPrintable(driver.Failures().join("; ")));
  }

  // The recorder answers the branch write with an error. The enterprise text stays written, the
  // meter text is never sent, and the header shows only the acknowledged text.
  void RecorderErrorStopsTheWritingWithItsText() {
    const std::string memory = GenerateSampleImage(25);
    sim::SimulatorSettings settings;
    // Replies: Identify, password, 512 pages, password, enterprise; the branch's is an error.
    settings.faults.errorReplies[1 + 1 + 512 + 1 + 1 + 1] = 0x08;
    RecorderProgram p(memory, settings);
    QVERIFY(p.Start());
    app::TfZetl& main = p.Main();

    ScenarioDriver driver;
    ReadRecorder(driver, main);
    QString branchBefore, meterBefore;
    Command(driver, main, "mZT_Write");
    EnterPassword(driver, "1234");
    driver.Step("editor", [] { return Modal<app::TfEdit_ZT>() != nullptr; }, [&] {
      branchBefore = Label(main, "stTube");
      meterBefore = Label(main, "stMeter");
      EditorField("Factory")->setText("new enterprise");
      EditorField("Tube")->setText("new branch");
      EditorField("Meter")->setText("new meter");
      // The click is queued with a zero timer so the step returns before the writing starts.
      QTimer::singleShot(0, Modal<app::TfEdit_ZT>()->findChild<QPushButton*>("Yes"), &QPushButton::click);
    });
    driver.Step("failed", [&] { return !driver.Messages().isEmpty() && InFront(main); }, [&] {
      driver.Check(driver.Messages().front().text == "Ошибка RS - ошибка записи во флеш", driver.Messages().front().text);
      driver.Check(driver.Messages().front().icon == QMessageBox::Critical, "an error box");
      const std::string now = p.recorder.Image();
      driver.Check(RecorderText(now, kHeaderEnterprise) == link::TextPayload("new enterprise"), "enterprise written");
      // The meter field in memory is unchanged, because the write stops at the branch error before
      // the meter frame.
      driver.Check(RecorderText(now, kHeaderMeter) == RecorderText(memory, kHeaderMeter), "meter not sent");
      // The header shows what the recorder holds: only the acknowledged text is new.
      driver.Check(Label(main, "stFactory") == "new enterprise", "stFactory " + Label(main, "stFactory"));
      driver.Check(Label(main, "stTube") == branchBefore, "stTube " + Label(main, "stTube"));
      driver.Check(Label(main, "stMeter") == meterBefore, "stMeter " + Label(main, "stMeter"));
    });
    driver.StepExit([&] { return p.StartWindow(); });
    QVERIFY2(driver.Run(), qPrintable(driver.Failures().join("; ")));
  }
};

ZT_WINDOW_TEST_MAIN(WindowWritingTest)

#include "window_writing_test.moc"
