<?xml version="1.0" encoding="UTF-8"?>
<resources>
	<!-- The speech clouds: each moves in, stays while its speaker talks, and moves out, through the fade clips. -->
	<resource name="dialog_window_harbour_master" type="scene_resource">
		<object name="cloud" motion="fade" local="1 0 0 0 1 0 0 0 1 60 560 0">
			<add_motion name="move_in" first="0" last="1" length="0.3"/>
			<add_motion name="dialogue_start" first="1" last="2" length="0.1"/>
			<add_motion name="dialogue_stop" first="1" last="2" length="0.1"/>
			<add_motion name="move_out" first="2" last="3" length="0.3"/>
			<geometry name="back" model="dlg_cloud_master" local="1 0 0 0 1 0 0 0 1 0 0 0"/>
			<text name="text" model="area_text" font_id="0" alignment="cc" color="1 0.16 0.2 0.3" local="1 0 0 0 1 0 0 0 1 20 16 -1"/>
		</object>
	</resource>
	<resource name="dialog_window_narrator" type="scene_resource">
		<object name="cloud" motion="fade" local="1 0 0 0 1 0 0 0 1 272 190 0">
			<add_motion name="move_in" first="0" last="1" length="0.3"/>
			<add_motion name="dialogue_start" first="1" last="2" length="0.1"/>
			<add_motion name="dialogue_stop" first="1" last="2" length="0.1"/>
			<add_motion name="move_out" first="2" last="3" length="0.3"/>
			<geometry name="back" model="dlg_cloud_narrator" local="1 0 0 0 1 0 0 0 1 0 0 0"/>
			<text name="text" model="area_text" font_id="0" alignment="cc" color="1 0.3 0.2 0.1" local="1 0 0 0 1 0 0 0 1 20 22 -1"/>
		</object>
	</resource>
	<resource name="skip_button" type="scene_resource">
		<button name="skip" model="menu_button" local="1 0 0 0 1 0 0 0 1 840 24 -5">
			<text name="label" model="menu_button" font_id="0" alignment="cc" text_id="dialog\skip" local="1 0 0 0 1 0 0 0 1 0 0 -1"/>
		</button>
	</resource>
	<!-- The help: an arrow for each direction, each with its bubble; the window stands at the object it explains. -->
	<resource name="arrow_help" type="scene_resource">
		<object name="arrow_d">
			<geometry name="shape" model="dlg_arrow_d" local="1 0 0 0 1 0 0 0 1 -32 8 0"/>
			<object name="help_window" local="1 0 0 0 1 0 0 0 1 -240 76 0">
				<geometry name="bubble" model="dlg_bubble" local="1 0 0 0 1 0 0 0 1 0 0 0"/>
				<text name="text_help" model="area_text" font_id="0" alignment="cc" color="1 0.35 0.24 0.05" local="1 0 0 0 1 0 0 0 1 30 10 -1"/>
			</object>
		</object>
		<object name="arrow_lt">
			<geometry name="shape" model="dlg_arrow_lt" local="1 0 0 0 1 0 0 0 1 -64 8 0"/>
			<object name="help_window" local="1 0 0 0 1 0 0 0 1 -520 60 0">
				<geometry name="bubble" model="dlg_bubble" local="1 0 0 0 1 0 0 0 1 0 0 0"/>
				<text name="text_help" model="area_text" font_id="0" alignment="cc" color="1 0.35 0.24 0.05" local="1 0 0 0 1 0 0 0 1 30 10 -1"/>
			</object>
		</object>
		<object name="arrow_rt">
			<geometry name="shape" model="dlg_arrow_rt" local="1 0 0 0 1 0 0 0 1 0 8 0"/>
			<object name="help_window" local="1 0 0 0 1 0 0 0 1 40 60 0">
				<geometry name="bubble" model="dlg_bubble" local="1 0 0 0 1 0 0 0 1 0 0 0"/>
				<text name="text_help" model="area_text" font_id="0" alignment="cc" color="1 0.35 0.24 0.05" local="1 0 0 0 1 0 0 0 1 30 10 -1"/>
			</object>
		</object>
	</resource>
	<!-- The keeper's diary: four pages, the buttons to turn them, and "play", which fades in once the next place is ready. -->
	<resource name="diary" type="scene_resource">
		<geometry name="book" model="dlg_diary_book" local="1 0 0 0 1 0 0 0 1 112 120 10"/>
		<text name="page1" model="area_text" font_id="0" alignment="cc" color="1 0.3 0.2 0.1" text_id="diary\page1" local="1 0 0 0 1 0 0 0 1 292 420 0"/>
		<text name="page2" model="area_text" font_id="0" alignment="cc" color="1 0.3 0.2 0.1" text_id="diary\page2" local="1 0 0 0 1 0 0 0 1 292 420 0"/>
		<text name="page3" model="area_text" font_id="0" alignment="cc" color="1 0.3 0.2 0.1" text_id="diary\page3" local="1 0 0 0 1 0 0 0 1 292 420 0"/>
		<text name="page4" model="area_text" font_id="0" alignment="cc" color="1 0.3 0.2 0.1" text_id="diary\page4" local="1 0 0 0 1 0 0 0 1 292 420 0"/>
		<button name="prev" model="menu_button" local="1 0 0 0 1 0 0 0 1 160 140 0">
			<text name="label" model="menu_button" font_id="0" alignment="cc" text_id="diary\prev" local="1 0 0 0 1 0 0 0 1 0 0 -1"/>
		</button>
		<button name="next" model="menu_button" local="1 0 0 0 1 0 0 0 1 704 140 0">
			<text name="label" model="menu_button" font_id="0" alignment="cc" text_id="diary\next" local="1 0 0 0 1 0 0 0 1 0 0 -1"/>
		</button>
		<button name="play" model="menu_button" motion="fade" local="1 0 0 0 1 0 0 0 1 432 60 0">
			<add_motion name="no_loading" first="0" last="0" length="0.05"/>
			<add_motion name="start_loading" first="0" last="0" length="0.05"/>
			<add_motion name="complete_loading" first="0" last="1" length="0.5"/>
			<text name="label" model="menu_button" font_id="0" alignment="cc" text_id="diary\play" local="1 0 0 0 1 0 0 0 1 0 0 -1"/>
		</button>
	</resource>
	<!-- The quay's opening: the boats coming home in three panels, one part each. -->
	<resource name="l01_comic" type="scene_resource">
		<object name="root" parts="3">
			<object name="strip" motion="dlg_comic_pan">
				<add_motion name="show" first="0" last="9" length="9"/>
				<geometry name="panel1" model="dlg_comic_1" local="1 0 0 0 1 0 0 0 1 0 0 0"/>
				<geometry name="panel2" model="dlg_comic_2" local="1 0 0 0 1 0 0 0 1 1024 0 0"/>
				<geometry name="panel3" model="dlg_comic_3" local="1 0 0 0 1 0 0 0 1 2048 0 0"/>
			</object>
			<text name="title" model="area_title" font_id="0" alignment="cc" text_id="part_title" local="1 0 0 0 1 0 0 0 1 292 660 -1"/>
		</object>
	</resource>
	<!-- The lamp room's ending: the light burns again and the boats come home, on one page. -->
	<resource name="l03_comic" type="scene_resource">
		<object name="root" parts="1">
			<geometry name="page" model="dlg_comic_4" motion="fade" local="1 0 0 0 1 0 0 0 1 0 0 0">
				<add_motion name="show" first="0" last="1" length="3"/>
			</geometry>
			<text name="title" model="area_title" font_id="0" alignment="cc" text_id="ending_title" local="1 0 0 0 1 0 0 0 1 292 660 -1"/>
		</object>
	</resource>
	<!-- The credits: who and what made the sample game, rising over the menu's picture. -->
	<resource name="credits" type="scene_resource">
		<geometry name="back" model="menu_back" local="1 0 0 0 1 0 0 0 1 0 0 20"/>
		<object name="roll" motion="dlg_credits_roll">
			<add_motion name="main" first="0" last="1" length="14"/>
			<text name="title" model="area_title" font_id="0" alignment="cc" text_id="credits\title" local="1 0 0 0 1 0 0 0 1 292 400 0"/>
			<text name="story" model="area_text" font_id="0" alignment="cc" text_id="credits\story" local="1 0 0 0 1 0 0 0 1 292 300 0"/>
			<text name="code" model="area_text" font_id="0" alignment="cc" text_id="credits\code" local="1 0 0 0 1 0 0 0 1 292 220 0"/>
			<text name="tools" model="area_text" font_id="0" alignment="cc" text_id="credits\tools" local="1 0 0 0 1 0 0 0 1 292 140 0"/>
			<text name="thanks" model="area_text" font_id="0" alignment="cc" text_id="credits\thanks" local="1 0 0 0 1 0 0 0 1 292 40 0"/>
		</object>
	</resource>
</resources>
