/*
 * Copies what a StatisticsSource delivers into the window's own fields when RunModal starts, then
 * draws from those copies without asking the source again. SetData therefore has to come before
 * RunModal; a source set later is read at the next run. ReadSource also collects a line for each
 * answer in read_, which Content returns after the running flag. OK, the close box and a fired
 * "close" all meet in CloseAndNotify, which hides the window and then tells the sink.
 */
#include "tests/support/report_library/statistics_window.h"

#include <utility>

#include "tests/support/report_library/stand_in_factory.h"

namespace quorvane_stand_in {

void StandInStatisticsWindow::Release() {
  ReleaseCall([this] { DestroyNow(); });
}

void StandInStatisticsWindow::SetData(windows::StatisticsSource* source) {
  Call("SetData", [&] { return std::string(source ? "source" : "null"); }, [&] {
    // Null is reported but still stored; ReadSource then stops after clearing the texts, icon and
    // rows, and the window opens with the fallback title.
    if (source == nullptr) Breach("null source: " + Name() + ".SetData");
    source_ = source;
  });
}

void StandInStatisticsWindow::SetEventSink(windows::StatisticsEvents* sink) {
  Call("SetEventSink", [&] { return std::string(sink ? "sink" : "null"); }, [&] { sink_ = sink; });
}

// Id 15 is answered from the column titles, other ids from texts_. An id or sub beyond what was
// read gives an empty string, so BuildScene can ask for any text even after the source was null or
// threw halfway.
std::wstring StandInStatisticsWindow::TextOf(uint32_t id, uint32_t sub) const {
  if (id == 15) return sub < column_titles_.size() ? column_titles_[sub] : std::wstring();
  return id < texts_.size() ? texts_[id] : std::wstring();
}

void StandInStatisticsWindow::ReadSource() {
  // The lists below are filled by appending, so what an earlier run left must go first; otherwise
  // TextOf would keep finding the old texts at the low indexes.
  read_.clear();
  texts_.clear();
  column_titles_.clear();
  top_.clear();
  icon_ = nullptr;
  icon_png_ = PngImage();
  if (source_ == nullptr) return;
  auto note = [this](const std::string& line) {
    Note("source " + line);
    read_ += "source " + line + "\n";
  };
  try {
    source_->GetMailCounts(&total_, &phishing_, &possibly_, &manual_, &not_phishing_);
    note("GetMailCounts -> " + std::to_string(total_) + " " + std::to_string(phishing_) + " " +
         std::to_string(possibly_) + " " + std::to_string(manual_) + " " +
         std::to_string(not_phishing_));
    folder_ = source_->GetPhishingFolderCount();
    note("GetPhishingFolderCount -> " + std::to_string(folder_));
    transmitted_ = source_->GetTransmittedData();
    note("GetTransmittedData -> " + std::to_string(transmitted_));
    source_->GetRequestCounts(&local_, &global_, &whois_);
    note("GetRequestCounts -> " + std::to_string(local_) + " " + std::to_string(global_) + " " +
         std::to_string(whois_));
    // The position in texts_ must equal the id, so id 15 is read here too, with sub 0. Skipping it
    // would move text 16 to index 15 and TextOf(16) would come back empty.
    for (uint32_t id = 0; id < kTextCount; ++id) {
      const wchar_t* text = source_->GetText(id, 0);
      note("GetText " + std::to_string(id) + " 0 -> " + Quote(text));
      texts_.push_back(CopyText(text));
    }
    for (uint32_t sub = 0; sub < kColumnTitles; ++sub) {
      const wchar_t* text = source_->GetText(15, sub);
      note("GetText 15 " + std::to_string(sub) + " -> " + Quote(text));
      column_titles_.push_back(CopyText(text));
    }
    // Zeroed first, so the log line below has defined values even if the source returns false
    // without filling it in.
    windows::ReportImage image{};
    const bool hasIcon = source_->GetResourceInfo(0, &image);
    note("GetResourceInfo 0 -> " + std::string(hasIcon ? "1" : "0") + " " +
         std::to_string(image.kind) + " " + std::to_string(image.sizeOrId) + " " +
         std::to_string(image.typeCode));
    // The icon comes in one of two forms: a resource, where data is the module and sizeOrId the
    // resource id, or a PNG, where they are the bytes and their length. Another kind leaves both
    // icon fields empty. LR_SHARED leaves the handle with the system, so it must not be destroyed
    // here.
    if (hasIcon && image.kind == windows::kReportImageResource &&
        image.typeCode == windows::kReportImageTypeIcon) {
      icon_ = static_cast<HICON>(LoadImageW(
          static_cast<HMODULE>(const_cast<void*>(image.data)),
          MAKEINTRESOURCEW(image.sizeOrId), IMAGE_ICON, 32, 32, LR_SHARED));
      if (icon_ == nullptr) Breach("statistics icon not found: " + Name());
    } else if (hasIcon && image.kind == windows::kReportImagePng) {
      icon_png_ = PngImage::Decode(image.data, image.sizeOrId, kBackground);
    }
    for (uint32_t i = 0; i < kMaxTopDomains; ++i) {
      // Fresh values for each row, so a field the source leaves alone doesn't carry over from the
      // row before.
      const wchar_t* domain = nullptr;
      const wchar_t* country = nullptr;
      const wchar_t* owner = nullptr;
      uint32_t mails = 0;
      windows::ReportImage flag{};
      if (!source_->GetTopDomain(i, &domain, &flag, &country, &owner, &mails)) {
        note("GetTopDomain " + std::to_string(i) + " -> 0");
        break;
      }
      const bool png = flag.kind == windows::kReportImagePng;
      note("GetTopDomain " + std::to_string(i) + " -> 1 " +
           Row({{"domain", Quote(domain)},
                {"flag", png ? PngArgument(flag.data, flag.sizeOrId) : "kind " + std::to_string(flag.kind)},
                {"country", Quote(country)},
                {"owner", Quote(owner)},
                {"mails", std::to_string(mails)}}));
      // A row without a PNG flag gets an empty image instead of a null pointer, so BuildScene can
      // pass flag.get() on without a test.
      top_.push_back(TopDomain{CopyText(domain), CopyText(country), CopyText(owner), mails,
                               png ? PngImage::DecodeShared(flag.data, flag.sizeOrId)
                                   : std::make_shared<const PngImage>()});
    }
  } catch (...) {
    // A throw ends the reading but not the run: what was read before it stays and is drawn.
    Breach("statistics source threw: " + Name());
  }
}

void StandInStatisticsWindow::RunModal() {
  Call("RunModal", nullptr, [&] {
    running_ = true;
    // Reading comes before showing because the title is text 0.
    ReadSource();
    const std::wstring title = TextOf(0);
    ShowWindowNow(title.empty() ? L"Statistics" : title);
    SetIcon(icon_);
    SnapshotIfAsked();
    RunModalLoop();
    running_ = false;
  });
}

void StandInStatisticsWindow::CloseAndNotify() {
  // A second close finds the window off screen and raises no second OnClosed. Hiding comes before
  // the event, so the sink is told about a window that is already gone.
  if (!IsOnScreen()) return;
  HideWindowNow();
  RaiseEvent(sink_, "OnClosed", [this](windows::StatisticsEvents* sink) { sink->OnClosed(Self()); });
}

void StandInStatisticsWindow::OnButton(const std::string& name) {
  if (name == "ok") {
    CloseAndNotify();
  } else if (name == "help") {
    RaiseEvent(sink_, "OnHelp", [this](windows::StatisticsEvents* sink) { sink->OnHelp(Self()); });
  }
}

// A fired "OnClosed" or "OnHelp" just raises the event and leaves the window as it is; "close"
// takes the user's path and hides it too. False means an unknown event or a window that isn't
// running.
bool StandInStatisticsWindow::Fire(const std::string& event, const std::wstring&, uint32_t) {
  if (!running_ || IsReleased()) return false;
  if (event == "OnClosed") {
    RaiseEvent(sink_, event, [this](windows::StatisticsEvents* s) { s->OnClosed(Self()); });
  } else if (event == "OnHelp") {
    RaiseEvent(sink_, event, [this](windows::StatisticsEvents* s) { s->OnHelp(Self()); });
  } else if (event == "close") {
    CloseAndNotify();
  } else {
    return false;
  }
  return true;
}

std::string StandInStatisticsWindow::Content() {
  return std::string("running: ") + (running_ ? "1" : "0") + "\n" + read_;
}

void StandInStatisticsWindow::BuildScene(Scene* scene) {
  using Font = Scene::Font;
  // Icon and picture share one place; ReadSource fills at most one of them.
  scene->AddIcon(16, 12, 32, icon_);
  scene->AddPicture(16, 12, 32, 32, &icon_png_);
  scene->AddLine(56, 14, 560, 28, TextOf(0), Font::kHeading);

  // Mails by rating, with the share of each.
  scene->AddLine(16, 56, 300, 18, TextOf(3), Font::kBold);
  scene->AddLine(320, 56, 80, 18, std::to_wstring(total_), Font::kBold);
  // The two arrays and text ids 4 to 7 run in step: i = 1 draws text 5, possibly_ and the colour
  // of category 2 at y = 98.
  const uint32_t counts[] = {phishing_, possibly_, manual_, not_phishing_};
  const int32_t categories[] = {3, 2, 1, 0};
  for (int i = 0; i < 4; ++i) {
    const int y = 78 + i * 20;
    scene->AddFill(20, y + 5, 10, 10, CategoryColour(categories[i]));
    scene->AddLine(40, y, 270, 18, TextOf(4 + i));
    scene->AddLine(320, y, 80, 18, std::to_wstring(counts[i]));
  }
  // An empty total gives 0 instead of a division by zero. The product is taken in 64 bits because
  // a count from 42,949,673 on, times 100, no longer fits in 32. The result is rounded down: 1 of
  // 3 gives 33.
  const uint32_t percent = total_ == 0 ? 0 : static_cast<uint32_t>(
                                                 (static_cast<uint64_t>(phishing_) * 100) / total_);
  scene->AddLine(16, 164, 200, 18, TextOf(1), Font::kBold);
  scene->AddFill(220, 168, 200, 10, RGB(220, 220, 220));
  // Two pixels for each percent, so 33 % draws 66 and 100 % covers the 200 pixel track.
  scene->AddFill(220, 168, static_cast<int>(percent * 2), 10, CategoryColour(3));
  scene->AddLine(430, 164, 80, 18, std::to_wstring(percent) + L" %");
  scene->AddLine(16, 188, 300, 18, TextOf(8));
  scene->AddLine(320, 188, 120, 18, std::to_wstring(folder_));
  scene->AddLine(16, 208, 300, 18, TextOf(9));
  scene->AddLine(320, 208, 200, 18, std::to_wstring(transmitted_));

  scene->AddLine(16, 236, 400, 18, TextOf(10), Font::kBold);
  const uint32_t requests[] = {local_, global_, whois_};
  for (int i = 0; i < 3; ++i) {
    scene->AddLine(40, 256 + i * 18, 400, 18, FormatNumbers(TextOf(11 + i), {requests[i]}));
  }

  scene->AddLine(16, 320, 600, 18, TextOf(14), Font::kBold);
  const int columns[] = {16, 60, 250, 300, 430, 560};
  const int widths[] = {40, 186, 46, 126, 126, 64};
  for (uint32_t c = 0; c < kColumnTitles; ++c) {
    scene->AddLine(columns[c], 340, widths[c], 18, TextOf(15, c), Font::kNormal, kQuietInk);
  }
  int y = 360;
  // Rows stop before the text block at 504. Seven fit, the last at y = 468; an eighth would end at
  // 504, past the limit of 500. Further rows are read and logged but not drawn.
  for (size_t i = 0; i < top_.size() && y + 18 <= 500; ++i, y += 18) {
    const TopDomain& row = top_[i];
    scene->AddLine(columns[0], y, widths[0], 18, std::to_wstring(i + 1));
    scene->AddLine(columns[1], y, widths[1], 18, row.domain, Font::kBold);
    scene->AddPicture(columns[2], y + 4, 16, 11, row.flag.get());
    scene->AddLine(columns[3], y, widths[3], 18, row.country);
    scene->AddLine(columns[4], y, widths[4], 18, row.owner);
    scene->AddLine(columns[5], y, widths[5], 18, std::to_wstring(row.mails));
  }
  scene->AddBlock(16, 504, 600, 30, TextOf(16), Font::kNormal, kQuietInk);
  scene->AddButton("help", TextOf(2), 16, 540, 110, 28);
  scene->AddButton("ok", L"OK", 514, 540, 110, 28);
}

}  // namespace quorvane_stand_in
