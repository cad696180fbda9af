#pragma once

class TForm1;

// The long work that may be running while the main window takes events: closing the window then
// asks whether to stop it.
enum class LongWork { None, Refresh, Verification };

// Marks the work as running for the time of its scope.
class LongWorkScope {
public:
    LongWorkScope(TForm1& form, LongWork work);
    ~LongWorkScope();
    LongWorkScope(const LongWorkScope&) = delete;
    LongWorkScope& operator=(const LongWorkScope&) = delete;

private:
    TForm1& form_;
};
