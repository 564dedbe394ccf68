#pragma once

#include "services/Services.h"

#include <QUrl>

namespace pbz {

class ClickableImage;

// The lottery's home page, opened by the banner pictures.
inline constexpr const char *LotteryHomePage = "https://www.powerball.com/";

// The help page "pbhelp.htm", as a file URL: beside the program file, else in the
// installed program's share/quorvane (see programFileFolders).
QUrl helpPageUrl();

// Opens url in the user's browser. When no browser starts, says which address could not
// be opened and returns false.
bool openInBrowser(const Services &services, QWidget *parent, const QUrl &url);

// Help: opens the help page (the one beside the program unless told otherwise) in the
// browser, or, when no browser opens it, in a help window of the program that names its
// file; says so when the page is missing.
void openHelpPage(const Services &services, QWidget *parent, const QUrl &page = helpPageUrl());

// Opens LotteryHomePage.
void openLotteryHomePage(const Services &services, QWidget *parent);

// Makes a click on a banner picture open the lottery's home page (the main window's and
// the entry dialog's Image1). `parent` carries the message when no browser starts.
void connectHomePageBanner(ClickableImage *banner, const Services &services, QWidget *parent);

} // namespace pbz
