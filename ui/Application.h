#pragma once

// The program's application object. An exception that no handler caught is
// shown in an error box where Qt would hand an event to the window, instead of
// going on into Qt's event loop, which cannot carry it and ends the program.

#include <QApplication>

namespace trivane::ui {

class Application : public QApplication {
public:
    Application(int& argc, char** argv);

    bool notify(QObject* receiver, QEvent* event) override;

private:
    bool m_reporting = false; // an error box is up; a failure inside it is only logged
};

} // namespace trivane::ui
