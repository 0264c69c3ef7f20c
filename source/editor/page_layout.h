// page_layout.h - the column layout of a pager page that several sections share.
// Window thread only.
#pragma once

class QBoxLayout;
class QWidget;

// The page's vertical layout, made on first use; each section adds its controls below the others.
QBoxLayout* page_layout(QWidget* page);
