#pragma once
#include "foundation/core/Colour.h"
#include "foundation/files/ConfigFile.h"
#include "foundation/core/SharedPtr.h"
#include "foundation/core/Singleton.h"
#include "engine/core/DayNightSkyBase.h"
#include "engine/core/EngineState.h"
#include "engine/core/PictureFit.h"
#include "engine/messages/MessageQueue.h"

#include <deque>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Tovu {

class SoundPlayer;
class SpecialEvent;
class GameState;
class TextWriterBase;

// Input values kept by the engine's dispatch operations and read by the GUI
// toolkit and the running-game states. Mouse positions are window pixels,
// origin at the top left.
extern int MouseX;
extern int MouseY;
extern bool LeftButtonDown;
extern bool RightButtonDown;
extern bool MiddleButtonDown;

// A screen shake: the scene jitters by up to size scene units, shrinking to
// nothing over the duration (seconds).
class ScreenShake {
public:
    void Start(float duration, float size);
    void Reset();
    bool IsActive() const { return m_isActive; }
    // Advances by the time step; false when nothing moves this frame (no
    // shake, or it has just run out and been reset). Otherwise d is the
    // largest offset allowed this frame.
    bool Advance(float deltaTime, float& d);

private:
    float m_time = 0.0f;
    float m_duration = 0.0f;
    bool m_isActive = false;
    float m_size = 1.0f;
};

// Game objects by id, ascending.
using GameObjectMap = std::map<int, SharedPtr<GameObject>>;

// The one engine object of the process (Singleton<SingleEngine>). The
// application shell hands it the time on every tick, then calls Draw and
// Update; it keeps the engine states and switches between them with fades,
// forwards input to the current state, and keeps the colour stack, the
// screen shake and the shared services (errors, configuration, loading,
// game objects, sound, sky).
//
// Main thread only.
class SingleEngine {
public:
    // Run at the end of the engine's constructor, so that upper layers can
    // plug in their pieces (the GUI manager, the text writer) from static
    // initialisers. A hook added after the engine exists runs at once. A hook
    // gets the engine being built and must not ask Singleton<SingleEngine>
    // for it.
    using ConstructionHook = void (*)(SingleEngine& engine);
    static void AddConstructionHook(ConstructionHook hook);

    SingleEngine();
    ~SingleEngine();
    SingleEngine(const SingleEngine&) = delete;
    SingleEngine& operator=(const SingleEngine&) = delete;

    // Time since start-up in seconds. The time step is the difference from
    // the previous time, 0 when negative, at most the maximum time step.
    void SetTime(double seconds);
    double GetElapsedTime() const { return m_time; }
    float GetDeltaTime() const { return m_deltaTime; }
    // Resuming puts the clock back to the moment of the pause, so the frame
    // of the resume has a time step of 0. Queued messages wait while paused.
    void SetPaused(bool paused);
    bool IsPaused() const { return m_isPaused; }

    void Draw();
    void Update();
    // The frames drawn since the engine was made; Draw counts its frame as
    // it starts, so that what the frame draws and the input read after it
    // see the same count.
    unsigned long GetFrameCount() const { return m_frameCount; }
    // The window's size: a height of 0 is stored as 1. The renderer's
    // viewport becomes the picture (GetPicture). A size other than the
    // stored one is passed to OnResize of every registered state.
    void SetViewport(int width, int height);
    int GetWindowWidth() const { return m_windowWidth; }
    int GetWindowHeight() const { return m_windowHeight; }
    // The 3:2 picture within the window, where everything is drawn.
    PictureRect GetPicture() const;
    void SetLetterbox(bool on);
    bool IsLetterboxed() const { return m_letterbox != 0.0f; }
    // Where the 3-D pass draws: the picture, or with the letterbox on the
    // band of it between the bars (the middle three quarters).
    PictureRect GetScenePicture() const;
    void SetClearColour(float r, float g, float b);

    // The registry keeps the state, replacing any of the same name.
    void RegisterEngineState(const std::string& name, EngineState* state);
    // Null for a name that is not registered.
    SharedPtr<EngineState> GetEngineState(const std::string& name) const;
    SharedPtr<EngineState> GetCurrentState() const;
    // The current state's camera; null without a state or a scene.
    SharedPtr<GameObject> GetCamera() const;
    // Mode 0 fades out, then changes; mode 1 changes at once; mode 2 changes
    // at once and fades in. Modes 0 and 1 are ignored during a fade; a change
    // to the current state is ignored; an unknown name is reported.
    void ChangeState(const std::string& name, int mode);
    void StartGame(bool resetObjects);
    void OnNewRoom();

    // Input from the application shell, forwarded to the current state.
    // Buttons and directions are dropped during a fade; directions pass
    // changes only.
    void OnButton1(bool down);
    void OnUp(bool down);
    void OnDown(bool down);
    void OnLeft(bool down);
    void OnRight(bool down);
    void OnKey(char key, bool down);
    void OnMousePos(int x, int y);
    void OnMouseButton(bool down, bool ctrl, bool shift);
    void OnRightButton(bool down, bool ctrl, bool shift);
    void OnMiddleButton(bool down, bool ctrl, bool shift);
    void OnSpecialEvent(SpecialEvent* event);
    void OnQuit();
    // Game controller input: the buttons are dropped during a fade; the
    // stick axes always pass, so that a stick let go during a fade is
    // centred afterwards.
    void OnButton2(bool down);
    void OnButton3(bool down);
    void OnJoyX(float x);
    void OnJoyY(float y);

    // Pushes the colour multiplied by the one below (white when empty) and
    // makes it the renderer colour.
    void PushColour(float r, float g, float b, float a);
    void PushColourAbsolute(float r, float g, float b, float a);
    // Restores the colour below, or white when none is left. Popping an
    // empty stack leaves it empty.
    void PopColour();

    ScreenShake& GetScreenShake() { return m_screenShake; }

    // The on-screen message writer; null until one is plugged in.
    void SetTextWriter(std::unique_ptr<TextWriterBase> writer);
    TextWriterBase* GetTextWriter() const { return m_textWriter.get(); }
    void ClearText();
    // Shows the message on screen, writes it with a line end to standard
    // output and logs it (LogError).
    void ReportError(const std::string& message);
    // Appends the time and the message as one line to "errors.txt" in the
    // save folder; when the log cannot be opened the line is lost. A run
    // logs at most kMaxLoggedErrors lines and then one that says so, so that
    // an error met every frame cannot fill the disk.
    static constexpr int kMaxLoggedErrors = 1000;
    void LogError(const std::string& message);
    // Tells the player what must not go unseen (a save that failed at
    // quit): printed on standard output, logged, and shown in a message box
    // once the program has installed one, as start-up failures are.
    using MessageBoxShower = void (*)(const std::string& title, const std::string& text);
    void SetMessageBoxShower(MessageBoxShower shower) { m_showMessageBox = shower; }
    void ShowMessageBox(const std::string& title, const std::string& text);
    // The application's quit, which only the shell can carry out: it
    // installs what a quit does there. Without one (a program with no
    // shell), a request only tells the current state.
    using QuitRequester = void (*)();
    void SetQuitRequester(QuitRequester requester) { m_requestQuit = requester; }
    QuitRequester GetQuitRequester() const { return m_requestQuit; }
    // From now on every error reported through the free ReportError (the
    // data files' and the saves' messages among them) is logged too.
    void LogReportedErrors();

    // Game configuration.
    void SetConfigValue(const char* key, const char* value);
    bool LoadConfig(const std::string& name);
    // An empty value is reported as missing.
    std::string GetConfigValue(const std::string& key);
    float GetConfigFloat(const std::string& key);

    // Called before every loading step.
    void SetProgressCallback(void (*callback)());
    // One step of start-up loading per call; true once all of it is done.
    // A failed step freezes the loading: every later call returns false.
    bool LoadStep();
    // Loads the character list file (the scene's character manager).
    bool LoadCharacters(const std::string& fileName);
    // Sets up the renderer once the graphics context exists: perspective,
    // and lighting on when the configuration value "lighting" is "y".
    void InitRenderer();
    // Loads the fonts (the scene's font manager); false after a report.
    bool LoadFonts();

    // The game-object registry: every object by id, and the objects of each
    // room by (level id, room id). On an id clash the new object replaces
    // the old one in both.
    void AddGameObject(int levelId, int roomId, SharedPtr<GameObject> object);
    // Null when no object has the id.
    SharedPtr<GameObject> GetGameObject(int id) const;
    GameObjectMap& GetGameObjects() { return m_gameObjects; }
    // Creates an empty map for a room that has none yet.
    GameObjectMap& GetGameObjectsInRoom(int levelId, int roomId);
    // Ids that are not registered are ignored.
    void EraseGameObject(int id);
    void SetGameObjectRoom(int id, int roomId);
    void ClearGameObjects();
    // Grows by one with every call that may change which objects the
    // registry holds or which room holds them, so that an index built over
    // a room's objects can tell that it has to be built again. It counts on
    // across engines: a new engine never repeats an old engine's value.
    static unsigned GetRegistryVersion() { return s_registryVersion; }

    // A message with a delay waits in the queue until the engine time is
    // strictly later than now + delay; one with delay 0 is delivered inside
    // this call. Delivery goes to the current state; recipient 0 is nobody.
    void SendGameMessage(SharedPtr<Message> message);
    void ClearMessageQueue();
    // Drops the queued messages addressed to the id.
    void EraseMessagesFor(int id);

    // The "gs.cfg" settings and the players of the current game; made by the
    // constructor, owned by the engine.
    GameState* GetGameState() const { return m_gameState.get(); }

    // Start-up installs the player; until then there is none.
    void SetSoundPlayer(SharedPtr<SoundPlayer> player);
    SharedPtr<SoundPlayer> GetSoundPlayer() const;
    // The name is taken under the file root. False without a sound player.
    bool PlayWav(const std::string& name, float volume);
    // Stops the song playing and starts this one, unless it is the song
    // already playing (then true at once). False without a sound player.
    bool PlaySong(const std::string& name);

    SharedPtr<DayNightSkyBase> GetSky() const;
    void SetSky(SharedPtr<DayNightSkyBase> sky);

private:
    void DrawFade();
    // Black over whatever of the window lies outside the picture.
    void ClearBars();
    void SwitchTo(SharedPtr<EngineState> target);
    bool IsFading() const { return m_fadeMode != kFadeSteady; }
    void SetRendererColour(const Colour& colour);
    // Delivers every queued message whose time has come.
    void DeliverDueMessages();
    void DeliverMessage(Message* message);
    void RunLoadStep();
    // The stored configuration value, empty when missing, without a report.
    std::string ConfigValueOrEmpty(const std::string& key) const;
    // Removes the id from the room map it was entered in.
    void EraseFromRoom(int id);

    static constexpr int kFadeIn = 0;
    static constexpr int kFadeSteady = 1;
    static constexpr int kFadeOut = 2;
    // Made on first use: hooks are added from static initialisers of other
    // files, in no fixed order with this one's.
    static std::vector<ConstructionHook>& ConstructionHooks();

    ConfigFile m_config;
    std::string m_configFileName;
    void (*m_progressCallback)() = nullptr;
    double m_time = 0.0;
    float m_deltaTime = 0.0f;
    unsigned long m_frameCount = 0;
    float m_maxDeltaTime = 0.04f;
    std::unique_ptr<TextWriterBase> m_textWriter;
    int m_numLoggedErrors = 0;
    MessageBoxShower m_showMessageBox = nullptr;
    QuitRequester m_requestQuit = nullptr;
    std::unique_ptr<GameState> m_gameState;
    std::map<std::string, SharedPtr<EngineState>> m_states;
    SharedPtr<EngineState> m_currentState;
    SharedPtr<EngineState> m_pendingState;
    int m_fadeMode = kFadeSteady;
    float m_fadeLevel = 0.0f;
    float m_clearR = 1.0f;
    float m_clearG = 1.0f;
    float m_clearB = 1.0f;
    int m_windowWidth = 0;
    int m_windowHeight = 0;
    float m_letterbox = 0.0f;
    std::deque<Colour> m_colours;
    bool m_isPaused = false;
    // Kept as a double: a float loses the clock's resolution after hours.
    double m_pauseTime = 0.0;
    SharedPtr<SoundPlayer> m_soundPlayer;
    // The song started last, empty when none is playing.
    std::string m_songName;
    SharedPtr<DayNightSkyBase> m_sky;
    MessageQueue m_messageQueue;
    ScreenShake m_screenShake;

    std::map<std::pair<int, int>, GameObjectMap> m_roomObjects;
    GameObjectMap m_gameObjects;
    // The (level id, room id) each registered object was entered under.
    std::map<int, std::pair<int, int>> m_objectRooms;
    static inline unsigned s_registryVersion = 0;

    // Start-up loading: the step (-1 after a failure; never reset, so the
    // loading runs once), and in the state step the last state loaded.
    int m_loadStep = 0;
    bool m_isLoadingStates = false;
    std::string m_lastLoadedState;

    // Direction filters: the last value passed on for each direction.
    bool m_lastUp = false;
    bool m_lastDown = false;
    bool m_hasLastUp = false;
    bool m_hasLastDown = false;
    bool m_lastLeft = false;
    bool m_lastRight = false;

    // Double click.
    bool m_hasDoubleClickTime = false;
    float m_doubleClickTime = 0.0f;
    bool m_hasPreviousPress = false;
    double m_previousPressTime = 0.0;
};

// The application's quit, reachable from every layer (the quit buttons of
// the front end): the requester the shell installed, or, without one, the
// current state told of the quit.
void RequestQuit();

}
