<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="ja">
<context>
    <name>AncestorShareRows</name>
    <message>
        <source>種牡馬</source>
        <translation>Stallion</translation>
    </message>
    <message>
        <source>繁殖牝馬</source>
        <translation>Broodmare</translation>
    </message>
    <message>
        <source>現役馬</source>
        <translation>Active horse</translation>
    </message>
</context>
<context>
    <name>CCarrierSearchDlg</name>
    <message>
        <source>種牡馬</source>
        <translation>Stallion</translation>
    </message>
    <message>
        <source>繁殖牝馬</source>
        <translation>Broodmare</translation>
    </message>
    <message>
        <source>現役馬</source>
        <translation>Active horse</translation>
    </message>
    <message>
        <source>探す対象を少なくとも一つ選んでください。</source>
        <translation>Choose at least one kind of horse to search.</translation>
    </message>
    <message>
        <source>血統検索</source>
        <translation>Ancestor Search</translation>
    </message>
    <message>
        <source> 頭</source>
        <translation> horses</translation>
    </message>
    <message>
        <source>血統検索の保存</source>
        <translation>Save Ancestor Search</translation>
    </message>
    <message>
        <source>計算中</source>
        <translation>computing</translation>
    </message>
    <message>
        <source>%1代以内</source>
        <translation>within %1 generations</translation>
    </message>
</context>
<context>
    <name>CCoiSharesDlg</name>
    <message>
        <source>世代数は 1 から 30 までの数で入力してください。</source>
        <translation>Type a number of generations from 1 to 30.</translation>
    </message>
    <message>
        <source>全代</source>
        <translation>All gen.</translation>
    </message>
    <message>
        <source>近交係数 </source>
        <translation>COI </translation>
    </message>
    <message>
        <source>計算中</source>
        <translation>computing</translation>
    </message>
    <message>
        <source> が自身の祖先のため、係数はありません</source>
        <translation> is its own ancestor, so there is no coefficient</translation>
    </message>
    <message>
        <source>共通祖先 </source>
        <translation>Common ancestors: </translation>
    </message>
    <message>
        <source> 頭</source>
        <translation> horses</translation>
    </message>
    <message>
        <source>近交分析の保存</source>
        <translation>Save Inbreeding Analysis</translation>
    </message>
    <message>
        <source>%1代</source>
        <translation>%1 gen.</translation>
    </message>
    <message>
        <source>全きょうだい: </source>
        <translation>Full siblings: </translation>
    </message>
</context>
<context>
    <name>CDatabaseCheckDlg</name>
    <message>
        <source>読めません</source>
        <translation>Unreadable</translation>
    </message>
    <message>
        <source>問題は見つかりませんでした</source>
        <translation>No problems were found</translation>
    </message>
    <message>
        <source>データの点検の保存</source>
        <translation>Save Data Check</translation>
    </message>
    <message>
        <source>読めないファイルがあります（%1 個）。問題は %2 件見つかりました</source>
        <translation>Some files cannot be read (%1). %2 problems were found</translation>
    </message>
    <message>
        <source>問題が %1 件見つかりました</source>
        <translation>%1 problems were found</translation>
    </message>
    <message>
        <source>計算中</source>
        <translation>computing</translation>
    </message>
</context>
<context>
    <name>CDeepChartWindow</name>
    <message>
        <source>拡大血統表</source>
        <translation>Extended Pedigree</translation>
    </message>
    <message>
        <source>代数 </source>
        <translation>Generations </translation>
    </message>
    <message>
        <source>%1代</source>
        <translation>%1 gen.</translation>
    </message>
    <message>
        <source>拡大</source>
        <translation>Zoom In</translation>
    </message>
    <message>
        <source>縮小</source>
        <translation>Zoom Out</translation>
    </message>
    <message>
        <source>全体を表示</source>
        <translation>Fit to Window</translation>
    </message>
    <message>
        <source>印刷...</source>
        <translation>Print...</translation>
    </message>
    <message>
        <source>画像として保存...</source>
        <translation>Save as Image...</translation>
    </message>
    <message>
        <source>トピックの移動</source>
        <translation>Move Topic</translation>
    </message>
    <message>
        <source>トピックを戻す</source>
        <translation>Topic Back</translation>
    </message>
    <message>
        <source>トピックの移動をやめる</source>
        <translation>Stop Moving the Topic</translation>
    </message>
    <message>
        <source>５代目の父母切替え</source>
        <translation>Switch 5th Generation Sires/Dams</translation>
    </message>
    <message>
        <source>閉じる</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>馬名</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>番号</source>
        <translation>No.</translation>
    </message>
    <message>
        <source>クロス</source>
        <translation>Cross</translation>
    </message>
    <message>
        <source>（%1代）</source>
        <translation> (%1 generations)</translation>
    </message>
    <message>
        <source>
番号 </source>
        <translation>
No. </translation>
    </message>
    <message>
        <source>
クロス </source>
        <translation>
Cross </translation>
    </message>
    <message>
        <source>
%1代</source>
        <translation>
Generation %1</translation>
    </message>
</context>
<context>
    <name>CEnvironmentDlg</name>
    <message>
        <source>データファイルの位置</source>
        <translation>Data file folder</translation>
    </message>
    <message>
        <source>テキスト出力時のディレクトリ</source>
        <translation>Folder for text output</translation>
    </message>
    <message>
        <source>フォルダ名に使えない文字が含まれています</source>
        <translation>The folder name holds characters that cannot be used</translation>
    </message>
    <message>
        <source>ディレクトリエラー</source>
        <translation>Folder error</translation>
    </message>
    <message>
        <source>%1にはデータファイル（b0.pro、b1.pro、b2.pro）がありません。
データファイルのあるフォルダを指定してください</source>
        <translation>%1 holds no data files (b0.pro, b1.pro, b2.pro).
Choose the folder that holds the data files</translation>
    </message>
    <message>
        <source>%1には次のデータファイルがありません:
</source>
        <translation>%1 lacks these data files:
</translation>
    </message>
    <message>
        <source>「%1」</source>
        <translation>&quot;%1&quot;</translation>
    </message>
    <message>
        <source>次回の起動から英語で表示します。</source>
        <translation>ZENKORA will be shown in English from the next start.</translation>
    </message>
    <message>
        <source>次回の起動から日本語で表示します。</source>
        <translation>ZENKORA will be shown in Japanese from the next start.</translation>
    </message>
</context>
<context>
    <name>CFamilyTreeDlg</name>
    <message>
        <source>種牡馬</source>
        <translation>Stallion</translation>
    </message>
    <message>
        <source>繁殖牝馬</source>
        <translation>Broodmare</translation>
    </message>
    <message>
        <source>現役馬</source>
        <translation>Active horse</translation>
    </message>
    <message>
        <source>重複</source>
        <translation>repeated</translation>
    </message>
    <message>
        <source>父系図 </source>
        <translation>Sire Line Tree </translation>
    </message>
    <message>
        <source>牝系図 </source>
        <translation>Female Family Tree </translation>
    </message>
    <message>
        <source> は既に存在します。
上書きしますか?</source>
        <translation> already exists.
Do you want to replace it?</translation>
    </message>
    <message>
        <source>%1 の父系図を %2 に保存しました。</source>
        <translation>The sire line tree of %1 was saved to %2.</translation>
    </message>
    <message>
        <source>%1 の牝系図を %2 に保存しました。</source>
        <translation>The female family tree of %1 was saved to %2.</translation>
    </message>
    <message>
        <source>%1頭</source>
        <translation>%1 horses</translation>
    </message>
</context>
<context>
    <name>CFileException</name>
    <message>
        <source>ファイルが見つかりません</source>
        <translation>file not found</translation>
    </message>
    <message>
        <source>パスが正しくありません</source>
        <translation>the path is wrong</translation>
    </message>
    <message>
        <source>アクセスが拒否されました</source>
        <translation>access denied</translation>
    </message>
    <message>
        <source>ファイルの位置を移せません</source>
        <translation>cannot move within the file</translation>
    </message>
    <message>
        <source>読み書きのエラーです</source>
        <translation>read or write error</translation>
    </message>
    <message>
        <source>ファイルが途中で終わっています</source>
        <translation>the file ends too early</translation>
    </message>
    <message>
        <source>ディスクの空きがありません</source>
        <translation>the disk is full</translation>
    </message>
    <message>
        <source>ファイルが開かれていません</source>
        <translation>the file is not open</translation>
    </message>
    <message>
        <source>ファイルのエラーです</source>
        <translation>file error</translation>
    </message>
    <message>
        <source>ファイルではなくフォルダです</source>
        <translation>a folder, not a file</translation>
    </message>
    <message>
        <source>パスの途中にフォルダでないものがあります</source>
        <translation>a part of the path is not a folder</translation>
    </message>
    <message>
        <source>シンボリックリンクが循環しているか、多すぎます</source>
        <translation>too many or looping symbolic links</translation>
    </message>
    <message>
        <source>ファイル名が長すぎます</source>
        <translation>the file name is too long</translation>
    </message>
    <message>
        <source>読み取り専用のファイルシステムです</source>
        <translation>read-only file system</translation>
    </message>
    <message>
        <source>ディスクの使用量の制限を超えています</source>
        <translation>disk quota exceeded</translation>
    </message>
    <message>
        <source>入出力エラーです</source>
        <translation>input/output error</translation>
    </message>
    <message>
        <source>引数が不正です</source>
        <translation>invalid argument</translation>
    </message>
    <message>
        <source>開いているファイルが多すぎます</source>
        <translation>too many open files</translation>
    </message>
    <message>
        <source>ファイルが使用中です</source>
        <translation>the file is busy</translation>
    </message>
    <message>
        <source>同じ名前のファイルがすでにあります</source>
        <translation>a file of that name exists already</translation>
    </message>
    <message>
        <source>装置がありません</source>
        <translation>no such device</translation>
    </message>
    <message>
        <source>通常のファイルではありません（FIFO や装置など）</source>
        <translation>not a regular file (a FIFO, a device or the like)</translation>
    </message>
    <message>
        <source>ほかのプログラムがフォルダをロックしたままです</source>
        <translation>another program keeps the folder locked</translation>
    </message>
    <message>
        <source>フォルダをロックできません（ほかのプログラムと同時に書き込むおそれがあります）</source>
        <translation>the folder cannot be locked (another program might write at the same time)</translation>
    </message>
    <message>
        <source>ファイルの大きさの制限を超えています</source>
        <translation>the file size limit is exceeded</translation>
    </message>
    <message>
        <source>取り消されました</source>
        <translation>cancelled</translation>
    </message>
    <message>
        <source>システムのエラーです（%1）</source>
        <translation>system error (%1)</translation>
    </message>
    <message>
        <source>開けません（%1）</source>
        <translation>cannot open (%1)</translation>
    </message>
</context>
<context>
    <name>CHelpWindow</name>
    <message>
        <source>目次</source>
        <translation>Contents</translation>
    </message>
    <message>
        <source>戻る</source>
        <translation>Back</translation>
    </message>
    <message>
        <source>進む</source>
        <translation>Forward</translation>
    </message>
</context>
<context>
    <name>CHorsePicker</name>
    <message>
        <source>ディレクトリエラー</source>
        <translation>Folder error</translation>
    </message>
    <message>
        <source>
 名前を探せませんでした。データの点検をしますか? </source>
        <translation>
The name could not be looked up. Check the data now?</translation>
    </message>
    <message>
        <source>種牡馬</source>
        <translation>Stallion</translation>
    </message>
    <message>
        <source>繁殖牝馬</source>
        <translation>Broodmare</translation>
    </message>
    <message>
        <source>現役馬</source>
        <translation>Active horse</translation>
    </message>
    <message>
        <source>ファイル「%1」: %2</source>
        <translation>File &quot;%1&quot;: %2</translation>
    </message>
    <message>
        <source>「%1」は%2に登録されていません
%3に登録されています</source>
        <translation>&quot;%1&quot; is not registered as a %2
It is registered as a %3</translation>
    </message>
</context>
<context>
    <name>CLinesDlg</name>
    <message>
        <source>父系の祖：</source>
        <translation>Sire line founder: </translation>
    </message>
    <message>
        <source>牝系の祖：</source>
        <translation>Foundation mare: </translation>
    </message>
</context>
<context>
    <name>CMatingCompareDlg</name>
    <message>
        <source>比較できる配合は４つまでです。</source>
        <translation>At most four matings can be compared.</translation>
    </message>
    <message>
        <source>その配合は比較に入っています。</source>
        <translation>That mating is compared already.</translation>
    </message>
    <message>
        <source>配合比較  </source>
        <translation>Mating Comparison  </translation>
    </message>
</context>
<context>
    <name>CMatingGridDlg</name>
    <message>
        <source>計算中</source>
        <translation>computing</translation>
    </message>
    <message>
        <source>候補リストに種牡馬がありません。配合検討の「候補」か血統図の右クリックで加えて下さい。</source>
        <translation>The shortlist holds no stallion. Add some with the mating plan&apos;s &quot;Shortlist&quot; button or a right click in the chart.</translation>
    </message>
    <message>
        <source>候補リストに繁殖牝馬がありません。</source>
        <translation>The shortlist holds no broodmare.</translation>
    </message>
    <message>
        <source>頭</source>
        <translation>horses</translation>
    </message>
    <message>
        <source>F 全代 (新クロス数)</source>
        <translation>F all gen. (new crosses)</translation>
    </message>
    <message>
        <source>F 5代 (新クロス数)</source>
        <translation>F 5 gen. (new crosses)</translation>
    </message>
    <message>
        <source>配合表を保存</source>
        <translation>Save Mating Grid</translation>
    </message>
</context>
<context>
    <name>CMatingPlanDlg</name>
    <message>
        <source>計算中</source>
        <translation>computing</translation>
    </message>
    <message>
        <source>頭</source>
        <translation>horses</translation>
    </message>
    <message>
        <source>5代: 試験配合と同じ、5代までの血統による近交係数</source>
        <translation>F 5 gen.: the coefficient of inbreeding over five generations, as the trial mating shows it</translation>
    </message>
    <message>
        <source>全代: ファイルにあるすべての世代による近交係数。世代の重なる血統では 30代 の係数と異なります</source>
        <translation>F all gen.: the coefficient over every generation in the files; with overlapping generations it differs from the 30-generation one</translation>
    </message>
    <message>
        <source>新クロス: この配合でできるクロス (父方と母方の両方にいる祖先) の数</source>
        <translation>New crosses: the crosses this mating makes (ancestors on both the sire&apos;s and the dam&apos;s side)</translation>
    </message>
    <message>
        <source>配合検討を保存</source>
        <translation>Save Mating Plan</translation>
    </message>
    <message>
        <source>%1 の上限は 0 以上の数で入力してください（例: 6.25）。
「%2」は数ではありません。</source>
        <translation>Type the limit of %1 as a number of 0 or more (e.g. 6.25).
&quot;%2&quot; is not a number.</translation>
    </message>
    <message>
        <source>なし</source>
        <translation>None</translation>
    </message>
    <message>
        <source>種牡馬</source>
        <translation>Sire</translation>
    </message>
    <message>
        <source>繁殖牝馬</source>
        <translation>Mare</translation>
    </message>
    <message>
        <source>現役馬</source>
        <translation>Active horse</translation>
    </message>
    <message>
        <source>種牡馬と繁殖牝馬</source>
        <translation>Stallions and broodmares</translation>
    </message>
    <message>
        <source>F 5代・全代</source>
        <translation>F 5 gen. and all gen.</translation>
    </message>
    <message>
        <source>馬名</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>表示</source>
        <translation>Show</translation>
    </message>
    <message>
        <source>F 全代</source>
        <translation>F all</translation>
    </message>
    <message>
        <source>% 以下</source>
        <translation>% max</translation>
    </message>
    <message>
        <source>F 5代</source>
        <translation>F 5</translation>
    </message>
    <message>
        <source>を含む</source>
        <translation>contained</translation>
    </message>
    <message>
        <source>候補のみ</source>
        <translation>Listed</translation>
    </message>
    <message>
        <source>父系</source>
        <translation>Line</translation>
    </message>
    <message>
        <source>始祖</source>
        <translation>Root</translation>
    </message>
    <message>
        <source>保有</source>
        <translation>Has</translation>
    </message>
    <message>
        <source>牝馬</source>
        <translation>Dam</translation>
    </message>
    <message>
        <source>代</source>
        <translation>G</translation>
    </message>
    <message>
        <source>クロス</source>
        <translation>Cross</translation>
    </message>
    <message>
        <source>候補</source>
        <translation>Mark</translation>
    </message>
    <message>
        <source>候補リスト...</source>
        <translation>Shortlist...</translation>
    </message>
    <message>
        <source>近交分析</source>
        <translation>Analysis</translation>
    </message>
    <message>
        <source>試験配合</source>
        <translation>Mating</translation>
    </message>
    <message>
        <source>印刷...</source>
        <translation>Print...</translation>
    </message>
    <message>
        <source>保存...</source>
        <translation>Save...</translation>
    </message>
    <message>
        <source>閉じる</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>配合検討</source>
        <translation>Mating Plan</translation>
    </message>
    <message>
        <source>●</source>
        <translation>●</translation>
    </message>
</context>
<context>
    <name>COffspringListDlg</name>
    <message>
        <source>産駒は登録されていません</source>
        <translation>No offspring are registered</translation>
    </message>
</context>
<context>
    <name>CPedigreeDoc</name>
    <message>
        <source>ディレクトリエラー</source>
        <translation>Folder error</translation>
    </message>
    <message>
        <source> ディレクトリの指定が間違っています 
 [ﾌｧｲﾙ(F)]-[環境(E)] で指定してください </source>
        <translation>The data folder is set wrong.
Set it in [File] - [Environment].</translation>
    </message>
    <message>
        <source> サンプルのデータベースは </source>
        <translation>The sample database is in </translation>
    </message>
    <message>
        <source> にあります </source>
        <translation>.</translation>
    </message>
    <message>
        <source>
には </source>
        <translation>
holds the pedigree of </translation>
    </message>
    <message>
        <source> の血統表が入っています。
上書きしますか？</source>
        <translation>.
Do you want to replace it?</translation>
    </message>
    <message>
        <source>テキスト出力</source>
        <translation>Text Output</translation>
    </message>
</context>
<context>
    <name>CPedigreeView</name>
    <message>
        <source>５代目 [父]</source>
        <translation>5th gen. [sires]</translation>
    </message>
    <message>
        <source>５代目 [母]</source>
        <translation>5th gen. [dams]</translation>
    </message>
    <message>
        <source>計算中</source>
        <translation>computing</translation>
    </message>
    <message>
        <source>種牡馬</source>
        <translation>Stallion</translation>
    </message>
    <message>
        <source>繁殖馬</source>
        <translation>Broodmare</translation>
    </message>
    <message>
        <source>現役馬</source>
        <translation>Active horse</translation>
    </message>
    <message>
        <source>試験配合</source>
        <translation>Trial mating</translation>
    </message>
    <message>
        <source>移動先の馬をクリックして下さい</source>
        <translation>Click the horse to move the topic to</translation>
    </message>
    <message>
        <source>この馬を持つ馬を検索</source>
        <translation>Find Horses Descending from This Horse</translation>
    </message>
    <message>
        <source>CSVに書き出し</source>
        <translation>Export to CSV</translation>
    </message>
    <message>
        <source> は既に存在します。
上書きしますか?</source>
        <translation> already exists.
Do you want to replace it?</translation>
    </message>
    <message>
        <source> 頭は親を不明として書き出しました。</source>
        <translation> horses were written with an unknown parent.</translation>
    </message>
    <message>
        <source> 頭は書き出せませんでした。</source>
        <translation> horses could not be written.</translation>
    </message>
    <message>
        <source>印刷プレビュー</source>
        <translation>Print Preview</translation>
    </message>
    <message>
        <source>トピックの移動</source>
        <translation>Move Topic</translation>
    </message>
    <message>
        <source>%1 にはレコードが一つもありません。
%2 バイトで、1 レコードの 40 バイトに足りません。</source>
        <translation>%1 holds no record.
It has %2 bytes, fewer than the 40 bytes of one record.</translation>
    </message>
    <message>
        <source>%1 に %2 頭を書き出しました。</source>
        <translation>%2 horses were written to %1.</translation>
    </message>
    <message>
        <source>ほか %1 件</source>
        <translation>and %1 more</translation>
    </message>
    <message>
        <source>%1 にトピックを移動します。</source>
        <translation>Move the topic to %1.</translation>
    </message>
    <message>
        <source>近交係数</source>
        <translation>COI</translation>
    </message>
    <message>
        <source>全代</source>
        <translation>All gen.</translation>
    </message>
    <message>
        <source>代</source>
        <translation> gen.</translation>
    </message>
    <message>
        <source>プリンタがページを受け付けません</source>
        <translation>the printer does not take the page</translation>
    </message>
    <message>
        <source>この馬との血縁関係</source>
        <translation>Relationship with This Horse</translation>
    </message>
    <message>
        <source>%1 の経由</source>
        <translation>%1 comes through</translation>
    </message>
    <message>
        <source>%1 と %2 は全きょうだい</source>
        <translation>%1 and %2 are full siblings</translation>
    </message>
    <message>
        <source>候補に加える</source>
        <translation>Add to the Shortlist</translation>
    </message>
    <message>
        <source> を候補に加えました</source>
        <translation> was added to the shortlist</translation>
    </message>
    <message>
        <source> は候補に入っています</source>
        <translation> is on the shortlist already</translation>
    </message>
    <message>
        <source>候補リストが一杯です</source>
        <translation>The shortlist is full</translation>
    </message>
</context>
<context>
    <name>CPopulationDlg</name>
    <message>
        <source>集団の計算中</source>
        <translation>computing the population</translation>
    </message>
    <message>
        <source>種牡馬</source>
        <translation>Sire</translation>
    </message>
    <message>
        <source>繁殖牝馬</source>
        <translation>Mare</translation>
    </message>
    <message>
        <source>現役馬</source>
        <translation>Active</translation>
    </message>
    <message>
        <source>頭数</source>
        <translation>Horses</translation>
    </message>
    <message>
        <source>集団の馬 (父と母がともに分かる馬) の数</source>
        <translation>The horses of the population (with both parents known)</translation>
    </message>
    <message>
        <source>祖先</source>
        <translation>Ancestors</translation>
    </message>
    <message>
        <source>集団の馬の父母、祖父母…に当たる馬の数</source>
        <translation>The horses that are parents, grandparents, ... of the population</translation>
    </message>
    <message>
        <source>創始馬</source>
        <translation>Founders</translation>
    </message>
    <message>
        <source>父か母が分からず、遺伝子を血統に持ち込んだ馬の数</source>
        <translation>The horses with an unknown parent, who brought their genes into the book</translation>
    </message>
    <message>
        <source>平均近交係数</source>
        <translation>Mean F</translation>
    </message>
    <message>
        <source>集団の馬の近交係数 (全代) の平均</source>
        <translation>The mean coefficient of inbreeding (all generations) of the population</translation>
    </message>
    <message>
        <source>平均血縁</source>
        <translation>Mean kinship</translation>
    </message>
    <message>
        <source>集団の馬どうしの共祖係数の平均 (自身との組も含む)</source>
        <translation>The mean coefficient of kinship between the horses (each with itself too)</translation>
    </message>
    <message>
        <source>完全世代</source>
        <translation>Complete gen.</translation>
    </message>
    <message>
        <source>分かっている血統の深さを完全な世代の数に直した平均</source>
        <translation>The mean depth of the known pedigrees, as complete generations</translation>
    </message>
    <message>
        <source>有効創始馬数</source>
        <translation>fe</translation>
    </message>
    <message>
        <source>創始馬の寄与が均等だとすれば何頭分に当たるか</source>
        <translation>How many founders of equal contribution the founders amount to</translation>
    </message>
    <message>
        <source>有効祖先数</source>
        <translation>fa</translation>
    </message>
    <message>
        <source>祖先の限界寄与から見た、遺伝子を握る祖先の実質の頭数</source>
        <translation>How many ancestors hold the genes, by their marginal contributions</translation>
    </message>
    <message>
        <source>選ばれた祖先</source>
        <translation>Ancestors chosen</translation>
    </message>
    <message>
        <source>限界寄与を数えた祖先の数と、それで説明される遺伝子の割合</source>
        <translation>The ancestors whose marginal contributions were counted, and the share of the genes they explain</translation>
    </message>
    <message>
        <source>創始馬ゲノム等価</source>
        <translation>fg</translation>
    </message>
    <message>
        <source>失われずに残る創始馬の遺伝子が何頭分に当たるか</source>
        <translation>How many founders the founders&apos; genes still present amount to</translation>
    </message>
    <message>
        <source>有効集団サイズ</source>
        <translation>Ne</translation>
    </message>
    <message>
        <source>世代あたりの近交係数の上昇から見た集団の大きさ</source>
        <translation>The size of the population from the rise of inbreeding per generation</translation>
    </message>
    <message>
        <source>この集団には父と母がともに分かる馬がいません</source>
        <translation>This population has no horse with both parents known</translation>
    </message>
    <message>
        <source>集団 %1 頭、創始馬 %2 頭、祖先 %3 頭</source>
        <translation>Population %1 horses, founders %2, ancestors %3</translation>
    </message>
    <message>
        <source>祖先の数 (選ばれた順)</source>
        <translation>Ancestors (in the order chosen)</translation>
    </message>
    <message>
        <source>累積寄与率 %</source>
        <translation>Cumulative contribution %</translation>
    </message>
    <message>
        <source>祖先の累積寄与</source>
        <translation>Cumulative contribution of the ancestors</translation>
    </message>
    <message>
        <source>%1 頭</source>
        <translation>%1</translation>
    </message>
    <message>
        <source>  半分: </source>
        <translation>  half: </translation>
    </message>
    <message>
        <source>、9割: </source>
        <translation>, 90%: </translation>
    </message>
    <message>
        <source>近交係数 % (区間の下限)</source>
        <translation>F % (lower bound of the bin)</translation>
    </message>
    <message>
        <source>集団の近交係数の分布</source>
        <translation>Distribution of F in the population</translation>
    </message>
    <message>
        <source>図の保存</source>
        <translation>Save Pictures</translation>
    </message>
    <message>
        <source>の保存</source>
        <translation>: Save</translation>
    </message>
    <message>
        <source>集団分析.png</source>
        <translation>population.png</translation>
    </message>
</context>
<context>
    <name>CRelationDlg</name>
    <message>
        <source>代 </source>
        <translation> gen. </translation>
    </message>
    <message>
        <source>全代 </source>
        <translation>All gen. </translation>
    </message>
    <message>
        <source>計算中</source>
        <translation>computing</translation>
    </message>
    <message>
        <source> が自身の祖先のため、血縁係数はありません</source>
        <translation> is its own ancestor, so there is no coefficient of kinship</translation>
    </message>
    <message>
        <source>血縁係数 </source>
        <translation>Kinship </translation>
    </message>
    <message>
        <source>血縁度 </source>
        <translation>Relationship </translation>
    </message>
    <message>
        <source>共通祖先 </source>
        <translation>Common ancestors: </translation>
    </message>
    <message>
        <source> 頭</source>
        <translation> horses</translation>
    </message>
    <message>
        <source>血縁関係の保存</source>
        <translation>Save Relationship</translation>
    </message>
</context>
<context>
    <name>CSessionProfile</name>
    <message>
        <source>設定ファイル「%1」に書き込めません: %2
変更した設定は保存されませんでした。</source>
        <translation>The settings file &quot;%1&quot; cannot be written: %2
The changed settings were not saved.</translation>
    </message>
    <message>
        <source>設定ファイル「%1」に書き込めません: %2
変更した設定は、このプログラムを終了するまで有効です。</source>
        <translation>The settings file &quot;%1&quot; cannot be written: %2
The changed settings hold until the program ends.</translation>
    </message>
</context>
<context>
    <name>CShortlistDlg</name>
    <message>
        <source>（見つかりません）</source>
        <translation>(not found)</translation>
    </message>
    <message>
        <source>候補リストを全て削除しますか？</source>
        <translation>Remove every horse from the shortlist?</translation>
    </message>
    <message>
        <source>候補リストを ZENKORA.INI に書き込めませんでした。この変更は終了すると失われます。</source>
        <translation>The shortlist could not be written to ZENKORA.INI. This change is lost when the program ends.</translation>
    </message>
    <message>
        <source>頭</source>
        <translation>horses</translation>
    </message>
</context>
<context>
    <name>ChartExport</name>
    <message>
        <source>画像のためのメモリが足りません（%1）</source>
        <translation>not enough memory for the image (%1)</translation>
    </message>
</context>
<context>
    <name>CheckTexts</name>
    <message>
        <source>「</source>
        <translation>&quot;</translation>
    </message>
    <message>
        <source>」</source>
        <translation>&quot;</translation>
    </message>
    <message>
        <source>連鎖の循環</source>
        <translation>Chain loop</translation>
    </message>
    <message>
        <source>連鎖の順序</source>
        <translation>Chain order</translation>
    </message>
    <message>
        <source>連鎖にない馬</source>
        <translation>Off the chain</translation>
    </message>
    <message>
        <source>連鎖の終わり</source>
        <translation>Chain end</translation>
    </message>
    <message>
        <source>索引の枠</source>
        <translation>Index slot</translation>
    </message>
    <message>
        <source>馬名の重複</source>
        <translation>Duplicate name</translation>
    </message>
    <message>
        <source>番号の重複</source>
        <translation>Duplicate number</translation>
    </message>
    <message>
        <source>レコード番号</source>
        <translation>Record number</translation>
    </message>
    <message>
        <source>範囲外のレコード</source>
        <translation>Record out of reach</translation>
    </message>
    <message>
        <source>不明な親</source>
        <translation>Unknown parent</translation>
    </message>
    <message>
        <source>自身が祖先</source>
        <translation>Own ancestor</translation>
    </message>
    <message>
        <source>馬名の文字</source>
        <translation>Name characters</translation>
    </message>
    <message>
        <source>馬名の長さ</source>
        <translation>Name length</translation>
    </message>
    <message>
        <source>ファイルの大きさ</source>
        <translation>File size</translation>
    </message>
    <message>
        <source>問題</source>
        <translation>Problem</translation>
    </message>
</context>
<context>
    <name>ComparisonPainter</name>
    <message>
        <source>F 5代 </source>
        <translation>F 5 gen. </translation>
    </message>
    <message>
        <source>F 全代 </source>
        <translation>F all gen. </translation>
    </message>
    <message>
        <source>クロス </source>
        <translation>Crosses </translation>
    </message>
    <message>
        <source>  （★ この配合でできるもの）</source>
        <translation>  (★ made by this mating)</translation>
    </message>
</context>
<context>
    <name>Dialog</name>
    <message>
        <source>ゼンコラ ZENKORA For Windows</source>
        <translation>ZENKORA For Windows</translation>
    </message>
    <message>
        <source>ZENKORA のバージョン情報</source>
        <translation>About ZENKORA</translation>
    </message>
    <message>
        <source>馬名</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>区分</source>
        <translation>Kind</translation>
    </message>
    <message>
        <source>パターン</source>
        <translation>Pattern</translation>
    </message>
    <message>
        <source>血量%</source>
        <translation>Blood %</translation>
    </message>
    <message>
        <source>F 5代</source>
        <translation>F 5</translation>
    </message>
    <message>
        <source>祖先</source>
        <translation>Ancestor</translation>
    </message>
    <message>
        <source>種牡馬</source>
        <translation>Sire</translation>
    </message>
    <message>
        <source>繁殖牝馬</source>
        <translation>Mare</translation>
    </message>
    <message>
        <source>世代</source>
        <translation>Generations</translation>
    </message>
    <message>
        <source>探す対象</source>
        <translation>Search among</translation>
    </message>
    <message>
        <source>現役馬</source>
        <translation>Active</translation>
    </message>
    <message>
        <source>クロスのみ</source>
        <translation>Crosses only</translation>
    </message>
    <message>
        <source>検索</source>
        <translation>Search</translation>
    </message>
    <message>
        <source>保存...</source>
        <translation>Save...</translation>
    </message>
    <message>
        <source>表示</source>
        <translation>Show</translation>
    </message>
    <message>
        <source>閉じる</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>血統検索</source>
        <translation>Ancestor Search</translation>
    </message>
    <message>
        <source>分担%</source>
        <translation>Share %</translation>
    </message>
    <message>
        <source>父側本数</source>
        <translation>Sire lines</translation>
    </message>
    <message>
        <source>母側本数</source>
        <translation>Dam lines</translation>
    </message>
    <message>
        <source>近い世代</source>
        <translation>Nearest</translation>
    </message>
    <message>
        <source>5代</source>
        <translation>5</translation>
    </message>
    <message>
        <source>30代</source>
        <translation>30</translation>
    </message>
    <message>
        <source>全代</source>
        <translation>All</translation>
    </message>
    <message>
        <source>世代数</source>
        <translation>Other</translation>
    </message>
    <message>
        <source>ファイル</source>
        <translation>File</translation>
    </message>
    <message>
        <source>番号</source>
        <translation>No.</translation>
    </message>
    <message>
        <source>種類</source>
        <translation>Kind</translation>
    </message>
    <message>
        <source>内容</source>
        <translation>Detail</translation>
    </message>
    <message>
        <source>保存(&amp;S)...</source>
        <translation>&amp;Save...</translation>
    </message>
    <message>
        <source>データの点検</source>
        <translation>Data Check</translation>
    </message>
    <message>
        <source>キャンセル</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>参照...</source>
        <translation>Browse...</translation>
    </message>
    <message>
        <source>テキスト出力時のディレクトリ</source>
        <translation>Folder for text output</translation>
    </message>
    <message>
        <source>データファイルの位置</source>
        <translation>Data file folder</translation>
    </message>
    <message>
        <source>末尾に &apos;\&apos; をつけないで下さい</source>
        <translation>Do not end a folder with a backslash</translation>
    </message>
    <message>
        <source>環境設定ダイアログ</source>
        <translation>Environment</translation>
    </message>
    <message>
        <source>頭数</source>
        <translation>Horses</translation>
    </message>
    <message>
        <source>父</source>
        <translation>Sire</translation>
    </message>
    <message>
        <source>産駒</source>
        <translation>Offspring</translation>
    </message>
    <message>
        <source>牝系図</source>
        <translation>Female Family Tree</translation>
    </message>
    <message>
        <source>ﾃｷｽﾄﾌｧｲﾙに出力</source>
        <translation>Text file</translation>
    </message>
    <message>
        <source>ｷｬﾝｾﾙ</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>種別</source>
        <translation>Kind</translation>
    </message>
    <message>
        <source>馬名入力ダイアログ</source>
        <translation>Horse Name</translation>
    </message>
    <message>
        <source>代</source>
        <translation>Gen.</translation>
    </message>
    <message>
        <source>父系</source>
        <translation>Sire line</translation>
    </message>
    <message>
        <source>牝系</source>
        <translation>Female line</translation>
    </message>
    <message>
        <source>父系図(&amp;S)...</source>
        <translation>&amp;Sire Tree...</translation>
    </message>
    <message>
        <source>牝系図(&amp;F)...</source>
        <translation>&amp;Family Tree...</translation>
    </message>
    <message>
        <source>父系・牝系</source>
        <translation>Sire and Female Lines</translation>
    </message>
    <message>
        <source>順位</source>
        <translation>Rank</translation>
    </message>
    <message>
        <source>F 全代</source>
        <translation>F all</translation>
    </message>
    <message>
        <source>クロス数</source>
        <translation>Crosses</translation>
    </message>
    <message>
        <source>新クロス</source>
        <translation>New crosses</translation>
    </message>
    <message>
        <source>主なクロス</source>
        <translation>Main crosses</translation>
    </message>
    <message>
        <source>試験配合</source>
        <translation>Trial Mating</translation>
    </message>
    <message>
        <source>配合検討</source>
        <translation>Mating Plan</translation>
    </message>
    <message>
        <source>テキストファイルに出力</source>
        <translation>Write to text file</translation>
    </message>
    <message>
        <source>産駒検索</source>
        <translation>Offspring Search</translation>
    </message>
    <message>
        <source>検索対象</source>
        <translation>Search in</translation>
    </message>
    <message>
        <source>の産駒を検索します</source>
        <translation>: find offspring</translation>
    </message>
    <message>
        <source>種牡馬(&amp;0)</source>
        <translation>Sires (&amp;0)</translation>
    </message>
    <message>
        <source>繁殖牝馬(&amp;1)</source>
        <translation>Mares (&amp;1)</translation>
    </message>
    <message>
        <source>現役馬(&amp;2)</source>
        <translation>Active (&amp;2)</translation>
    </message>
    <message>
        <source>三代</source>
        <translation>3</translation>
    </message>
    <message>
        <source>四代</source>
        <translation>4</translation>
    </message>
    <message>
        <source>五代</source>
        <translation>5</translation>
    </message>
    <message>
        <source>六代</source>
        <translation>6</translation>
    </message>
    <message>
        <source>七代</source>
        <translation>7</translation>
    </message>
    <message>
        <source>追加モード</source>
        <translation>Append</translation>
    </message>
    <message>
        <source>ﾌｧｲﾙ名</source>
        <translation>File</translation>
    </message>
    <message>
        <source>近交係数を出力</source>
        <translation>Write the COI</translation>
    </message>
    <message>
        <source>設定</source>
        <translation>Generations</translation>
    </message>
    <message>
        <source>テキスト出力環境</source>
        <translation>Text Output Settings</translation>
    </message>
    <message>
        <source>設定(<byte value="x1e"/>E)</source>
        <translation>S&amp;ettings</translation>
    </message>
    <message>
        <source>の血統表をﾃｷｽﾄﾌｧｲﾙに出力します</source>
        <translation>: pedigree to a text file</translation>
    </message>
    <message>
        <source>テキスト出力</source>
        <translation>Text Output</translation>
    </message>
    <message>
        <source>はい(&amp;Y)</source>
        <translation>&amp;Yes</translation>
    </message>
    <message>
        <source>いいえ(&amp;N)</source>
        <translation>&amp;No</translation>
    </message>
    <message>
        <source>表示言語</source>
        <translation>Language</translation>
    </message>
    <message>
        <source>日本語</source>
        <translation>Japanese</translation>
    </message>
    <message>
        <source>近交分析</source>
        <translation>Inbreeding Analysis</translation>
    </message>
    <message>
        <source>集団分析</source>
        <translation>Population Analysis</translation>
    </message>
    <message>
        <source>項目</source>
        <translation>Figure</translation>
    </message>
    <message>
        <source>値</source>
        <translation>Value</translation>
    </message>
    <message>
        <source>説明</source>
        <translation>Meaning</translation>
    </message>
    <message>
        <source>名前</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>寄与率 %</source>
        <translation>Contrib. %</translation>
    </message>
    <message>
        <source>累積 %</source>
        <translation>Cum. %</translation>
    </message>
    <message>
        <source>集団 (父母とも分かる馬)</source>
        <translation>Population (both parents known)</translation>
    </message>
    <message>
        <source>種牡馬と繁殖牝馬</source>
        <translation>Sires and mares</translation>
    </message>
    <message>
        <source>創始馬を保存...</source>
        <translation>Save Founders...</translation>
    </message>
    <message>
        <source>祖先を保存...</source>
        <translation>Save Ancestors...</translation>
    </message>
    <message>
        <source>図を保存...</source>
        <translation>Save Pictures...</translation>
    </message>
    <message>
        <source>印刷...</source>
        <translation>Print...</translation>
    </message>
    <message>
        <source>経由</source>
        <translation>Through</translation>
    </message>
    <message>
        <source>本数</source>
        <translation>Lines</translation>
    </message>
    <message>
        <source>配合表</source>
        <translation>Mating Grid</translation>
    </message>
    <message>
        <source>候補の繁殖牝馬</source>
        <translation>Shortlisted mares</translation>
    </message>
    <message>
        <source>全繁殖牝馬</source>
        <translation>All mares</translation>
    </message>
    <message>
        <source>行で並べ替え</source>
        <translation>Sort rows</translation>
    </message>
    <message>
        <source>候補</source>
        <translation>List</translation>
    </message>
    <message>
        <source>A側本数</source>
        <translation>A lines</translation>
    </message>
    <message>
        <source>B側本数</source>
        <translation>B lines</translation>
    </message>
    <message>
        <source>血縁関係</source>
        <translation>Relationship</translation>
    </message>
    <message>
        <source>馬A</source>
        <translation>Horse A</translation>
    </message>
    <message>
        <source>馬B</source>
        <translation>Horse B</translation>
    </message>
    <message>
        <source>上へ</source>
        <translation>Up</translation>
    </message>
    <message>
        <source>下へ</source>
        <translation>Down</translation>
    </message>
    <message>
        <source>削除</source>
        <translation>Remove</translation>
    </message>
    <message>
        <source>全削除</source>
        <translation>Remove All</translation>
    </message>
    <message>
        <source>候補リスト</source>
        <translation>Shortlist</translation>
    </message>
    <message>
        <source>追加</source>
        <translation>Add</translation>
    </message>
    <message>
        <source>候補の種牡馬</source>
        <translation>Shortlisted sires</translation>
    </message>
    <message>
        <source>比較する配合</source>
        <translation>Matings compared</translation>
    </message>
    <message>
        <source>MK の集団</source>
        <translation>MK group</translation>
    </message>
    <message>
        <source>なし</source>
        <translation>None</translation>
    </message>
    <message>
        <source>配合比較</source>
        <translation>Mating Comparison</translation>
    </message>
</context>
<context>
    <name>HandlerGuard</name>
    <message>
        <source>ファイル「%1」: %2</source>
        <translation>File &quot;%1&quot;: %2</translation>
    </message>
</context>
<context>
    <name>ImageFileDialog</name>
    <message>
        <source>画像として保存</source>
        <translation>Save as Image</translation>
    </message>
    <message>
        <source> は既に存在します。
上書きしますか?</source>
        <translation> already exists.
Do you want to replace it?</translation>
    </message>
</context>
<context>
    <name>LockWaitDialog</name>
    <message>
        <source>待っています</source>
        <translation>Waiting</translation>
    </message>
    <message>
        <source>ほかのプログラムがフォルダをロックしています。
ロックが解かれるまで待って書き込みます。</source>
        <translation>Another program has locked the folder.
The file is written as soon as the lock is released.</translation>
    </message>
    <message>
        <source>キャンセル</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>Menu</name>
    <message>
        <source>血統オープン(<byte value="x1e"/>K<byte value="x1f"/>ｹ)	Ctrl+K</source>
        <translation>&amp;Open Pedigree...	Ctrl+K</translation>
    </message>
    <message>
        <source>ファイルに出力(<byte value="x1e"/>F<byte value="x1f"/>ﾌ)	Ctrl+F</source>
        <translation>Write to &amp;File...	Ctrl+F</translation>
    </message>
    <message>
        <source>印刷(<byte value="x1e"/>P<byte value="x1f"/>ｲ)...	Ctrl+P</source>
        <translation>&amp;Print...	Ctrl+P</translation>
    </message>
    <message>
        <source>印刷プレビュー(<byte value="x1e"/>V<byte value="x1f"/>ﾌ)</source>
        <translation>Print Pre&amp;view</translation>
    </message>
    <message>
        <source>画像として保存(<byte value="x1e"/>I<byte value="x1f"/>ｶ)...</source>
        <translation>Save as &amp;Image...</translation>
    </message>
    <message>
        <source>CSVに書き出し(<byte value="x1e"/>D<byte value="x1f"/>ｶ)...</source>
        <translation>Export &amp;Database to CSV...</translation>
    </message>
    <message>
        <source>データの点検(<byte value="x1e"/>C<byte value="x1f"/>ﾃ)...</source>
        <translation>&amp;Check Data...</translation>
    </message>
    <message>
        <source>環境(<byte value="x1e"/>E<byte value="x1f"/>ｶ)</source>
        <translation>&amp;Environment...</translation>
    </message>
    <message>
        <source>終了(<byte value="x1e"/>X<byte value="x1f"/>ﾘ)</source>
        <translation>E&amp;xit</translation>
    </message>
    <message>
        <source>トピックの移動(<byte value="x1e"/>T<byte value="x1f"/>ﾄ)	F6</source>
        <translation>Move &amp;Topic	F6</translation>
    </message>
    <message>
        <source>トピックを戻す(<byte value="x1e"/>R<byte value="x1f"/>ﾊ)	F7</source>
        <translation>Topic &amp;Back	F7</translation>
    </message>
    <message>
        <source>５代目の父母切替え(<byte value="x1e"/>G<byte value="x1f"/>ｺ)	F8</source>
        <translation>Switch 5th &amp;Generation	F8</translation>
    </message>
    <message>
        <source>クロスを表示(<byte value="x1e"/>C<byte value="x1f"/>ｸ)	Ctrl+C</source>
        <translation>Show &amp;Crosses	Ctrl+C</translation>
    </message>
    <message>
        <source>産駒検索(<byte value="x1e"/>S<byte value="x1f"/>ｻ)	Ctrl+J</source>
        <translation>&amp;Search Offspring	Ctrl+J</translation>
    </message>
    <message>
        <source>試験配合(<byte value="x1e"/>M<byte value="x1f"/>ｼ)...	Ctrl+M</source>
        <translation>Trial &amp;Mating...	Ctrl+M</translation>
    </message>
    <message>
        <source>父系・牝系(<byte value="x1e"/>L<byte value="x1f"/>ｹ)...	Ctrl+L</source>
        <translation>Sire and Female &amp;Lines...	Ctrl+L</translation>
    </message>
    <message>
        <source>配合検討(<byte value="x1e"/>R<byte value="x1f"/>ﾊ)...	Ctrl+R</source>
        <translation>Mating &amp;Plan...	Ctrl+R</translation>
    </message>
    <message>
        <source>血統検索(<byte value="x1e"/>B<byte value="x1f"/>ｿ)...	Ctrl+B</source>
        <translation>&amp;Ancestor Search...	Ctrl+B</translation>
    </message>
    <message>
        <source>近交分析(<byte value="x1e"/>I<byte value="x1f"/>ｷ)...	Ctrl+I</source>
        <translation>&amp;Inbreeding Analysis...	Ctrl+I</translation>
    </message>
    <message>
        <source>ツールバー(<byte value="x1e"/>T<byte value="x1f"/>ﾊ)</source>
        <translation>&amp;Toolbar</translation>
    </message>
    <message>
        <source>ステータス バー(<byte value="x1e"/>S<byte value="x1f"/>ｽ)</source>
        <translation>&amp;Status Bar</translation>
    </message>
    <message>
        <source>拡大血統表(<byte value="x1e"/>E<byte value="x1f"/>ｶ)	Ctrl+E</source>
        <translation>&amp;Extended Pedigree	Ctrl+E</translation>
    </message>
    <message>
        <source>目次(<byte value="x1e"/>H<byte value="x1f"/>ﾍ)	F1</source>
        <translation>&amp;Help Contents	F1</translation>
    </message>
    <message>
        <source>バージョン情報(<byte value="x1e"/>A<byte value="x1f"/>ﾊ)...</source>
        <translation>&amp;About ZENKORA...</translation>
    </message>
    <message>
        <source>ﾌｧｲﾙ(<byte value="x1e"/>F<byte value="x1f"/>ﾌ)</source>
        <translation>&amp;File</translation>
    </message>
    <message>
        <source>操作(<byte value="x1e"/>B<byte value="x1f"/>ｷ)</source>
        <translation>&amp;Pedigree</translation>
    </message>
    <message>
        <source>表示(<byte value="x1e"/>V<byte value="x1f"/>ﾋ)</source>
        <translation>&amp;View</translation>
    </message>
    <message>
        <source>ﾍﾙﾌﾟ(<byte value="x1e"/>H<byte value="x1f"/>ﾍ)</source>
        <translation>&amp;Help</translation>
    </message>
    <message>
        <source>集団分析(<byte value="x1e"/>P<byte value="x1f"/>ﾌ)...	Ctrl+G</source>
        <translation>P&amp;opulation Analysis...	Ctrl+G</translation>
    </message>
    <message>
        <source>配合比較(<byte value="x1e"/>H<byte value="x1f"/>ﾊ)...	Ctrl+H</source>
        <translation>Compare &amp;Matings...	Ctrl+H</translation>
    </message>
    <message>
        <source>配合表(<byte value="x1e"/>D<byte value="x1f"/>ﾊ)...</source>
        <translation>Mating &amp;Grid...</translation>
    </message>
    <message>
        <source>候補リスト(<byte value="x1e"/>O<byte value="x1f"/>ｺ)...</source>
        <translation>Sh&amp;ortlist...</translation>
    </message>
    <message>
        <source>血縁関係(<byte value="x1e"/>K<byte value="x1f"/>ｹ)...	Ctrl+D</source>
        <translation>Relations&amp;hip...	Ctrl+D</translation>
    </message>
</context>
<context>
    <name>ReportListPrint</name>
    <message>
        <source> に印刷できません</source>
        <translation> cannot be printed to</translation>
    </message>
</context>
<context>
    <name>ReportListSave</name>
    <message>
        <source> は既に存在します。
上書きしますか?</source>
        <translation> already exists.
Do you want to replace it?</translation>
    </message>
    <message>
        <source> に書き込めません: </source>
        <translation> cannot be written: </translation>
    </message>
    <message>
        <source>Excel ブック (*.xlsx)</source>
        <translation>Excel workbook (*.xlsx)</translation>
    </message>
</context>
<context>
    <name>StringTable</name>
    <message>
        <source>ゼンコラ ZENKORA for Windows</source>
        <translation>ZENKORA</translation>
    </message>
    <message>
        <source>待機中</source>
        <translation>Ready</translation>
    </message>
    <message>
        <source>馬名を入力して血統を表示します</source>
        <translation>Type a horse&apos;s name to show its pedigree</translation>
    </message>
    <message>
        <source>テキストファイルに血統表を出力します</source>
        <translation>Write the pedigree to a text file</translation>
    </message>
    <message>
        <source>血統図を印刷します</source>
        <translation>Print the pedigree chart</translation>
    </message>
    <message>
        <source>印刷イメージを表示します</source>
        <translation>Show the page as it will print</translation>
    </message>
    <message>
        <source>血統図をPNG、SVG、PDFファイルに保存します</source>
        <translation>Save the pedigree chart as a PNG, SVG or PDF file</translation>
    </message>
    <message>
        <source>終了します</source>
        <translation>Quit the program</translation>
    </message>
    <message>
        <source>トピックの移動をします</source>
        <translation>Move the topic to a horse of the chart</translation>
    </message>
    <message>
        <source>トピックを１つ戻します</source>
        <translation>Go back to the previous topic</translation>
    </message>
    <message>
        <source>５代目の表示を父母切り替えます</source>
        <translation>Show the sires or the dams of the 5th generation</translation>
    </message>
    <message>
        <source>５代までのクロスを表示・非表示</source>
        <translation>Show or hide the crosses within 5 generations</translation>
    </message>
    <message>
        <source>産駒の検索をします</source>
        <translation>Search the offspring of the topic</translation>
    </message>
    <message>
        <source>種牡馬と繁殖牝馬を選んで仔の血統を表示します</source>
        <translation>Choose a stallion and a broodmare to show their foal&apos;s pedigree</translation>
    </message>
    <message>
        <source>トピックの父系と牝系、牝系図と父系図を表示します</source>
        <translation>Show the topic&apos;s sire line and female line, and their trees</translation>
    </message>
    <message>
        <source>ﾂｰﾙﾊﾞｰの表示または非表示</source>
        <translation>Show or hide the toolbar</translation>
    </message>
    <message>
        <source>ｽﾃｰﾀｽﾊﾞｰの表示または非表示</source>
        <translation>Show or hide the status bar</translation>
    </message>
    <message>
        <source>ヘルプ目次を表示</source>
        <translation>Show the help contents</translation>
    </message>
    <message>
        <source>ﾌﾟﾛｸﾞﾗﾑ情報､ﾊﾞｰｼﾞｮﾝ､版権の表示</source>
        <translation>Show the program&apos;s version and copyright</translation>
    </message>
    <message>
        <source>繁殖牝馬に全種牡馬を、種牡馬に全繁殖牝馬を配合して近交係数の順に並べます</source>
        <translation>Mate a broodmare with every stallion, or a stallion with every broodmare, ranked by inbreeding</translation>
    </message>
    <message>
        <source>血統表を６～９代まで広げて別のウィンドウに表示します</source>
        <translation>Show the pedigree over 6 to 9 generations in a window of its own</translation>
    </message>
    <message>
        <source>データベース全体をmkdbが読むCSVファイルに書き出します</source>
        <translation>Write the whole database to a CSV file that mkdb reads</translation>
    </message>
    <message>
        <source>データファイルの壊れた所を探して一覧にします</source>
        <translation>Find and list the damaged places of the data files</translation>
    </message>
    <message>
        <source>ある祖先を血統に持つ馬を探します</source>
        <translation>Find the horses that have an ancestor in their pedigree</translation>
    </message>
    <message>
        <source>近交係数の祖先ごとの内訳を表示します</source>
        <translation>Show the coefficient of inbreeding ancestor by ancestor</translation>
    </message>
    <message>
        <source>この馬を血統に持つ馬を探します</source>
        <translation>Find the horses that have this horse in their pedigree</translation>
    </message>
    <message>
        <source>無題</source>
        <translation>Untitled</translation>
    </message>
    <message>
        <source>空のﾄﾞｷｭﾒﾝﾄの作成に失敗しました。</source>
        <translation>Failed to create an empty document.</translation>
    </message>
    <message>
        <source>ｺﾏﾝﾄﾞの実行に失敗しました。</source>
        <translation>The command failed.</translation>
    </message>
    <message>
        <source>実行するためのﾒﾓﾘが足りません。</source>
        <translation>There is not enough memory to go on.</translation>
    </message>
    <message>
        <source>ｱﾌﾟﾘｹｰｼｮﾝの内部ｴﾗｰです。</source>
        <translation>An internal error of the program.</translation>
    </message>
    <message>
        <source>ファイルを読み込めませんでした。</source>
        <translation>The file could not be read.</translation>
    </message>
    <message>
        <source>ファイルに書き込めませんでした。</source>
        <translation>The file could not be written.</translation>
    </message>
    <message>
        <source>%1 文字以内で入力してください。</source>
        <translation>Type at most %1 characters.</translation>
    </message>
    <message>
        <source>ヘルプ ファイル %1 が見つかりません。</source>
        <translation>The help file %1 cannot be found.</translation>
    </message>
    <message>
        <source>種牡馬・繁殖牝馬・現役馬を集団として創始馬、祖先、血縁の広がりを分析します</source>
        <translation>Analyse the stallions, broodmares or active horses as a population: founders, ancestors, kinship</translation>
    </message>
    <message>
        <source>二頭の馬の血縁係数と共通祖先を表示します</source>
        <translation>Show the coefficient of kinship of two horses and their common ancestors</translation>
    </message>
    <message>
        <source>この馬とトピックの血縁関係を表示します</source>
        <translation>Show how this horse and the topic are related</translation>
    </message>
    <message>
        <source>候補の種牡馬と繁殖牝馬の一覧を並べ替え、削除します</source>
        <translation>Order or remove the shortlisted stallions and broodmares</translation>
    </message>
    <message>
        <source>この馬を候補リストに加えます</source>
        <translation>Add this horse to the shortlist</translation>
    </message>
    <message>
        <source>２～４の試験配合の血統表、近交係数、クロスを並べて比べます</source>
        <translation>Compare two to four trial matings side by side: pedigrees, coefficients, crosses</translation>
    </message>
    <message>
        <source>候補の繁殖牝馬と種牡馬の全ての組合せの近交係数とクロスを表にします</source>
        <translation>Tabulate the coefficient and crosses of every shortlisted mare with every shortlisted sire</translation>
    </message>
</context>
</TS>
