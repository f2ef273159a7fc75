#pragma once
// The few application settings that the lower layers read (the header record copies them
// at every reset) without linking the application. The application object implements
// IAppServices and installs itself at start-up; tests install a fake. Until something is
// installed, GetAppServices() answers with the defaults below. Install before any worker
// thread starts; the object must outlive its installation.
class IAppServices {
public:
    virtual ~IAppServices() = default;
    // Separator of text output: a space or a tab by the "CsvSaveFormat" setting, else the
    // locale's list separator. Default: the cached list separator.
    virtual char GetCsvSeparator() const;
    // The decimal character of the user's locale. Default: the cached one.
    virtual char GetDecimalChar() const;
    // "HackMode" of the section "Main". Default false.
    virtual bool GetHackMode() const { return false; }
    // "WaveDispWideSize" of the section "Main". Default false.
    virtual bool GetWaveDispWideSize() const { return false; }
};

// Installs services (nullptr restores the defaults) and returns the previous ones, or
// nullptr when the defaults were in use.
IAppServices* SetAppServices(IAppServices* services);
IAppServices& GetAppServices();
