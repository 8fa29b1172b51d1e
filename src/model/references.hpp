#pragma once
// The reference numbers of the editor's steps, which the error screen shows
// beside the error code: a command key's number is reported for a failure
// inside that command, the others name the step within it that failed.
namespace okupad::ref {

// The document and the typed row.
constexpr int documentLines = 1201;
constexpr int storeRow = 1202;

// Movement.
constexpr int cursorUp = 1501;
constexpr int cursorDown = 1502;
constexpr int cursorLeft = 1503;
constexpr int cursorRight = 1504;
constexpr int home = 1505;
constexpr int end = 1506;
constexpr int pageUp = 1507;
constexpr int pageDown = 1508;
constexpr int tab = 1509;
constexpr int topOfFile = 1510;
constexpr int bottomOfFile = 1511;
constexpr int unmarkedTopOfFile = 1512;
constexpr int unmarkedBottomOfFile = 1513;
constexpr int click = 1514;
constexpr int wheelUp = 1515;
constexpr int wheelDown = 1516;

// Typing and line editing.
constexpr int newLine = 1601;
constexpr int backspace = 1602;
constexpr int toggleInsert = 1603;
constexpr int deleteCharacter = 1604;
constexpr int upperCase = 1605;
constexpr int lowerCase = 1606;
constexpr int insertCharacter = 1607;
constexpr int wordWrap = 1608;
constexpr int typing = 1609;
constexpr int undo = 1611;
constexpr int redo = 1612;
constexpr int paste = 1613;

// The menu rows and the ALT keys.
constexpr int nextMenu = 1311;
constexpr int loadAltKeys = 1401;
constexpr int listAltKeys = 1402;

// Line deletion, mark and copy.
constexpr int deleteLines = 2101;
constexpr int deleteLine = 2102;
constexpr int deleteToEnd = 2103;
constexpr int deleteWord = 2104;
constexpr int clearWorkspace = 2105;
constexpr int mark = 2201;
constexpr int insertCopy = 2202;
constexpr int overwriteCopy = 2203;
constexpr int dragMark = 2204;

// Search and replace.
constexpr int search = 3101;
constexpr int replace = 3201;

// Formatting.
constexpr int fill = 4101;
constexpr int fillParagraph = 4102;
constexpr int lineLength = 4201;
constexpr int tabStops = 4202;
constexpr int justify = 4203;
constexpr int centre = 4204;

// Saving.
constexpr int save = 5101;
constexpr int saveSearch = 5105;
constexpr int saveBackup = 5108;
constexpr int saveWrite = 5109;
constexpr int exit = 5120;

// Loading.
constexpr int files = 5201;
constexpr int fileList = 5202;
constexpr int fileRead = 5206;
constexpr int decodeProtected = 5210;

// Work files, hand-off and the lesson run.
constexpr int createWorkFile = 5301;
constexpr int readHandOff = 5302;
constexpr int deleteHandOff = 5303;
constexpr int logo = 5304;
constexpr int writeHandOffBuffer = 5305;
constexpr int writeHandOffState = 5306;
constexpr int startRunner = 5307;
constexpr int lessonRun = 5310;

// Help and the shell.
constexpr int help = 5401;
constexpr int shell = 5402;

}  // namespace okupad::ref
