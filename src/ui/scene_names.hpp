#pragma once
// The names of the scene: every window and element family the core and the renderer look up.
// One spelling each, so a name is never mistyped in one place and right in another.

namespace tarvex::names {

// Windows: the table and the floating windows over it.
inline constexpr char kTable[] = "Table";
inline constexpr char kTalk[] = "Talk";
inline constexpr char kHuifu[] = "huifu";
inline constexpr char kZhahu[] = "zhahu";
inline constexpr char kVosSet[] = "VosSet";
inline constexpr char kInformation[] = "Information";
inline constexpr char kScore[] = "Score";
inline constexpr char kHero[] = "Hero";
inline constexpr char kFrmExit[] = "frmExit";
inline constexpr char kFrmOtherExit[] = "frmOtherExit";
inline constexpr char kFrmReconnect[] = "frmReconnect";
inline constexpr char kFrmLocal[] = "frm_Local";
inline constexpr char kFrmRemote1[] = "frm_Remote1";
inline constexpr char kFrmRemote2[] = "frm_Remote2";
inline constexpr char kFrmRemote3[] = "frm_Remote3";
// The speech bubbles are "speak" + view; each is captioned "speakbox".
inline constexpr char kSpeakPrefix[] = "speak";
inline constexpr char kSpeakBox[] = "speakbox";

// Element families.
inline constexpr char kAnNiu[] = "AnNiu";
inline constexpr char kBack[] = "Back";
inline constexpr char kBird[] = "Bird";
inline constexpr char kCaption[] = "Caption";
inline constexpr char kCash[] = "Cash";
inline constexpr char kChat[] = "Chat";
inline constexpr char kChi[] = "Chi";
inline constexpr char kGang[] = "Gang";
inline constexpr char kGrade[] = "Grade";
inline constexpr char kHost[] = "Host";
inline constexpr char kIcon[] = "Icon";
inline constexpr char kID[] = "ID";
inline constexpr char kImage1[] = "Image1";
inline constexpr char kImCmd[] = "ImCmd";
inline constexpr char kImgCmd[] = "ImgCmd";      // a zoom window's three buttons
inline constexpr char kZoomBack[] = "ZoomBack";  // a zoom window's frame picture
inline constexpr char kTiplbl[] = "Tiplbl";      // the tooltip box of the local tool icons
inline constexpr char kImgCancel[] = "imgCancel";
inline constexpr char kImgCaption[] = "ImgCaption";
inline constexpr char kImgClose[] = "ImgClose";
inline constexpr char kImgKuang[] = "ImgKuang";
inline constexpr char kImgMin[] = "ImgMin";
inline constexpr char kImgOK[] = "imgOK";
inline constexpr char kImgword1[] = "imgword1";
inline constexpr char kImgword2[] = "imgword2";
inline constexpr char kImgShow[] = "ImgShow";
inline constexpr char kImgSwitch[] = "ImgSwitch";
inline constexpr char kInf[] = "Inf";
inline constexpr char kLabCancel[] = "Lab_cancel";
inline constexpr char kLabOk[] = "Lab_ok";
inline constexpr char kLabel1[] = "Label1";
inline constexpr char kLabel2[] = "Label2";
inline constexpr char kLbchat[] = "Lbchat";
inline constexpr char kLbMove[] = "LbMove";
inline constexpr char kLcaption[] = "lcaption";
inline constexpr char kLevel[] = "Level";
inline constexpr char kList1[] = "List1";
inline constexpr char kList2[] = "List2";
inline constexpr char kLocation[] = "Location";
inline constexpr char kMJImage[] = "MJ_Image";
inline constexpr char kNid[] = "Nid";
inline constexpr char kNum[] = "Num";
inline constexpr char kNumber[] = "Number";
inline constexpr char kOK[] = "OK";
inline constexpr char kOperation[] = "Operation";
inline constexpr char kPbCancel[] = "pbCancel";
inline constexpr char kPbCloseMe[] = "pbCloseMe";
inline constexpr char kPhrase[] = "Phrase";
inline constexpr char kPicLocal[] = "PicLocal";
inline constexpr char kSaiImage[] = "Sai_Image";
inline constexpr char kSpeak[] = "Speak";
// 剩牌: how many tiles are left to draw, by the wall.
inline constexpr char kShengPai[] = "ShengPai";
inline constexpr char kState[] = "State";
inline constexpr char kSumScore[] = "sumScore";
inline constexpr char kSysmsg[] = "Sysmsg";
inline constexpr char kSZImage[] = "SZ_Image";
inline constexpr char kText1[] = "Text1";
inline constexpr char kTimeImg[] = "Time_Img";
inline constexpr char kTou[] = "Tou";
inline constexpr char kVcap1[] = "vcap1";
inline constexpr char kVshow[] = "vshow";
inline constexpr char kWebBrowser1[] = "WebBrowser1";
inline constexpr char kWildPlaque[] = "WildPlaque";
inline constexpr char kWildTileImage[] = "WildTileImage";
inline constexpr char kWords[] = "Words";
inline constexpr char kZhiNan[] = "ZhiNan";
inline constexpr char kZhuang[] = "Zhuang";

}  // namespace tarvex::names
