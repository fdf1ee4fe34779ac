<?xml version="1.0" encoding="UTF-8"?>
<resources>
	<!-- The strip along the bottom of the screen while a location is played. The mouse over panel1's picture
	     belongs to the panel, not to the location. -->
	<resource name="gamepanel" type="scene_resource">
		<geometry name="panel1" model="gp_strip" local="1 0 0 0 1 0 0 0 1 0 0 -50" motion="ispy_slide_down">
			<!-- The strip slides away while a text find list is open. -->
			<add_motion name="hide_panel" first="0" last="1" length="0.4"/>
			<add_motion name="show_panel" first="1" last="2" length="0.4"/>
			<button name="menu_button" model="gp_menu" local="1 0 0 0 1 0 0 0 1 16 28 -1"/>
			<button name="hint_button" model="hint_button" local="1 0 0 0 1 0 0 0 1 96 28 -1">
				<!-- The charge grows under the lantern while it fills; a sparkle shows it full. -->
				<object name="hint_animation" motion="grow" visible="0" local="1 0 0 0 1 0 0 0 1 8 -4 -1">
					<add_motion name="hint" first="0" last="1" length="1"/>
					<geometry name="bar" model="hint_charge"/>
					<object name="sparkle" motion="hint_glow" local="1 0 0 0 1 0 0 0 1 24 36 -1">
						<add_motion name="glow" first="0" last="4" length="1.2"/>
						<geometry name="star" model="gp_sparkle" local="1 0 0 0 1 0 0 0 1 -48 -48 0"/>
					</object>
				</object>
			</button>
			<button name="scroll_down" model="gp_arrows_back" local="1 0 0 0 1 0 0 0 1 190 30 -1"/>
			<clip_rect name="cut_frame" model="gp_frame" local="1 0 0 0 1 0 0 0 1 244 10 -1">
				<!-- "up" shows the next four slots, "down" the first four again. -->
				<object name="slots_parent" motion="strip_scroll">
					<add_motion name="up" first="0" last="1" length="0.4"/>
					<add_motion name="down" first="1" last="2" length="0.4"/>
					<inventory name="inventory_0" local="1 0 0 0 1 0 0 0 1 55 50 -1">
						<text name="count" color="1 1 0.93 0.75" model="gp_count_area" font_id="0" alignment="cc" text="" local="1 0 0 0 1 0 0 0 1 12 -40 -1"/>
					</inventory>
					<inventory name="inventory_1" local="1 0 0 0 1 0 0 0 1 165 50 -1">
						<text name="count" color="1 1 0.93 0.75" model="gp_count_area" font_id="0" alignment="cc" text="" local="1 0 0 0 1 0 0 0 1 12 -40 -1"/>
					</inventory>
					<inventory name="inventory_2" local="1 0 0 0 1 0 0 0 1 275 50 -1">
						<text name="count" color="1 1 0.93 0.75" model="gp_count_area" font_id="0" alignment="cc" text="" local="1 0 0 0 1 0 0 0 1 12 -40 -1"/>
					</inventory>
					<inventory name="inventory_3" local="1 0 0 0 1 0 0 0 1 385 50 -1">
						<text name="count" color="1 1 0.93 0.75" model="gp_count_area" font_id="0" alignment="cc" text="" local="1 0 0 0 1 0 0 0 1 12 -40 -1"/>
					</inventory>
					<inventory name="inventory_4" local="1 0 0 0 1 0 0 0 1 495 50 -1">
						<text name="count" color="1 1 0.93 0.75" model="gp_count_area" font_id="0" alignment="cc" text="" local="1 0 0 0 1 0 0 0 1 12 -40 -1"/>
					</inventory>
					<inventory name="inventory_5" local="1 0 0 0 1 0 0 0 1 605 50 -1">
						<text name="count" color="1 1 0.93 0.75" model="gp_count_area" font_id="0" alignment="cc" text="" local="1 0 0 0 1 0 0 0 1 12 -40 -1"/>
					</inventory>
					<inventory name="inventory_6" local="1 0 0 0 1 0 0 0 1 715 50 -1">
						<text name="count" color="1 1 0.93 0.75" model="gp_count_area" font_id="0" alignment="cc" text="" local="1 0 0 0 1 0 0 0 1 12 -40 -1"/>
					</inventory>
					<inventory name="inventory_7" local="1 0 0 0 1 0 0 0 1 825 50 -1">
						<text name="count" color="1 1 0.93 0.75" model="gp_count_area" font_id="0" alignment="cc" text="" local="1 0 0 0 1 0 0 0 1 12 -40 -1"/>
					</inventory>
					<!-- Where an item entering slot 3 slides in from. -->
					<object name="invisible" local="1 0 0 0 1 0 0 0 1 495 50 -1"/>
				</object>
			</clip_rect>
			<button name="scroll_up" model="gp_arrows" local="1 0 0 0 1 0 0 0 1 698 30 -1"/>
		<button name="button_aims" model="gp_tab" local="1 0 0 0 1 0 0 0 1 752 84 -1">
			<text name="label" color="1 1 0.93 0.75" model="gp_tab" font_id="0" alignment="cc" text_id="panel_aims" local="1 0 0 0 1 0 0 0 1 0 0 -1"/>
		</button>
		<button name="button_find1" model="gp_tab" local="1 0 0 0 1 0 0 0 1 752 50 -1" motion="pulse">
			<add_motion name="ispy_enable1" first="0" last="2" length="0.5"/>
			<add_motion name="ispy_disable1" first="0" last="2" length="0.3"/>
			<text name="label" color="1 1 0.93 0.75" model="gp_tab" font_id="0" alignment="cc" text_id="panel_search" local="1 0 0 0 1 0 0 0 1 0 0 -1"/>
		</button>
		<button name="button_find2" model="gp_tab" local="1 0 0 0 1 0 0 0 1 752 16 -1" motion="pulse">
			<add_motion name="ispy_enable2" first="0" last="2" length="0.5"/>
			<add_motion name="ispy_disable2" first="0" last="2" length="0.3"/>
			<text name="label" color="1 1 0.93 0.75" model="gp_tab" font_id="0" alignment="cc" text_id="panel_search_more" local="1 0 0 0 1 0 0 0 1 0 0 -1"/>
		</button>
			<!-- The aims journal, pinned at the top left: five rows of 26 show at one scroll position. -->
			<clip_rect name="aims_lists" model="aims_back" local="1 0 0 0 1 0 0 0 1 716 620 -1">
				<!-- The clip rectangle's own model only bounds it; this one draws the note. -->
				<geometry name="back" model="aims_back" local="1 0 0 0 1 0 0 0 1 0 0 1"/>
				<object name="field" motion="aims_scroll" color="1 0.27 0.16 0.06">
					<add_motion name="down_aim" first="0" last="1" length="0.3"/>
					<add_motion name="up_aim" first="2" last="3" length="0.3"/>
					<text name="aim1" motion="fade" visible="0" color="1 0.27 0.16 0.06" model="aims_row" font_id="0" alignment="lc" text="" local="1 0 0 0 1 0 0 0 1 8 106 -1">
						<add_motion name="new_aim" first="0" last="1" length="0.5"/>
						<add_motion name="aim" first="1" last="2" length="0.05"/>
						<add_motion name="aim_complete" first="2" last="3" length="0.8"/>
					</text>
					<text name="aim2" motion="fade" visible="0" color="1 0.27 0.16 0.06" model="aims_row" font_id="0" alignment="lc" text="" local="1 0 0 0 1 0 0 0 1 8 80 -1">
						<add_motion name="new_aim" first="0" last="1" length="0.5"/>
						<add_motion name="aim" first="1" last="2" length="0.05"/>
						<add_motion name="aim_complete" first="2" last="3" length="0.8"/>
					</text>
					<text name="aim3" motion="fade" visible="0" color="1 0.27 0.16 0.06" model="aims_row" font_id="0" alignment="lc" text="" local="1 0 0 0 1 0 0 0 1 8 54 -1">
						<add_motion name="new_aim" first="0" last="1" length="0.5"/>
						<add_motion name="aim" first="1" last="2" length="0.05"/>
						<add_motion name="aim_complete" first="2" last="3" length="0.8"/>
					</text>
					<text name="aim4" motion="fade" visible="0" color="1 0.27 0.16 0.06" model="aims_row" font_id="0" alignment="lc" text="" local="1 0 0 0 1 0 0 0 1 8 28 -1">
						<add_motion name="new_aim" first="0" last="1" length="0.5"/>
						<add_motion name="aim" first="1" last="2" length="0.05"/>
						<add_motion name="aim_complete" first="2" last="3" length="0.8"/>
					</text>
					<text name="aim5" motion="fade" visible="0" color="1 0.27 0.16 0.06" model="aims_row" font_id="0" alignment="lc" text="" local="1 0 0 0 1 0 0 0 1 8 2 -1">
						<add_motion name="new_aim" first="0" last="1" length="0.5"/>
						<add_motion name="aim" first="1" last="2" length="0.05"/>
						<add_motion name="aim_complete" first="2" last="3" length="0.8"/>
					</text>
					<text name="aim6" motion="fade" visible="0" color="1 0.27 0.16 0.06" model="aims_row" font_id="0" alignment="lc" text="" local="1 0 0 0 1 0 0 0 1 8 -24 -1">
						<add_motion name="new_aim" first="0" last="1" length="0.5"/>
						<add_motion name="aim" first="1" last="2" length="0.05"/>
						<add_motion name="aim_complete" first="2" last="3" length="0.8"/>
					</text>
					<text name="aim7" motion="fade" visible="0" color="1 0.27 0.16 0.06" model="aims_row" font_id="0" alignment="lc" text="" local="1 0 0 0 1 0 0 0 1 8 -50 -1">
						<add_motion name="new_aim" first="0" last="1" length="0.5"/>
						<add_motion name="aim" first="1" last="2" length="0.05"/>
						<add_motion name="aim_complete" first="2" last="3" length="0.8"/>
					</text>
					<text name="aim8" motion="fade" visible="0" color="1 0.27 0.16 0.06" model="aims_row" font_id="0" alignment="lc" text="" local="1 0 0 0 1 0 0 0 1 8 -76 -1">
						<add_motion name="new_aim" first="0" last="1" length="0.5"/>
						<add_motion name="aim" first="1" last="2" length="0.05"/>
						<add_motion name="aim_complete" first="2" last="3" length="0.8"/>
					</text>
				</object>
				<button name="aims_up" model="aims_up" local="1 0 0 0 1 0 0 0 1 270 108 -2"/>
				<button name="aims_down" model="aims_down" local="1 0 0 0 1 0 0 0 1 270 8 -2"/>
			</clip_rect>
			<!-- The find pages: a search's window hangs under its page's field while it is open. -->
			<object name="find_list1"><object name="field" local="1 0 0 0 1 0 0 0 1 250 10 -3"/></object>
			<object name="find_list2"><object name="field" local="1 0 0 0 1 0 0 0 1 250 10 -3"/></object>
			<geometry name="diary" model="gp_diary" local="1 0 0 0 1 0 0 0 1 940 20 -1"/>
		</geometry>
		<button name="room_button" model="gp_room" local="1 0 0 0 1 0 0 0 1 868 32 -52"/>
		<object name="clothes"/>
		<!-- The sparkles where a hidden object is found. -->
		<object name="ispy_sfx1" motion="ispy_row"><add_motion name="ispy" first="2" last="3" length="0.6"/><geometry name="star" model="gp_sparkle" local="1 0 0 0 1 0 0 0 1 -48 -48 0"/></object>
		<object name="ispy_sfx2" motion="ispy_row"><add_motion name="ispy" first="2" last="3" length="0.6"/><geometry name="star" model="gp_sparkle" local="1 0 0 0 1 0 0 0 1 -48 -48 0"/></object>
		<object name="ispy_sfx3" motion="ispy_row"><add_motion name="ispy" first="2" last="3" length="0.6"/><geometry name="star" model="gp_sparkle" local="1 0 0 0 1 0 0 0 1 -48 -48 0"/></object>
		<!-- What a hint shows: a glow on its target and one on the needed item in the strip, a sign on each exit,
		     and an arrow at the edge of the play area toward a target outside it. -->
		<object name="hint_fx" visible="0">
			<object name="glow" motion="hint_glow">
				<add_motion name="hint" first="0" last="4" length="2"/>
				<geometry name="light" model="hint_fx" local="1 0 0 0 1 0 0 0 1 -48 -48 0"/>
			</object>
		</object>
		<object name="hint_fx_2" visible="0">
			<object name="glow" motion="hint_glow">
				<add_motion name="hint" first="0" last="4" length="2"/>
				<geometry name="light" model="hint_fx" local="1 0 0 0 1 0 0 0 1 -48 -48 0"/>
			</object>
		</object>
		<object name="hint_exit1" visible="0">
			<object name="glow" motion="hint_glow">
				<add_motion name="hint" first="0" last="4" length="2"/>
				<geometry name="sign" model="hint_exit" local="1 0 0 0 1 0 0 0 1 -32 -32 0"/>
			</object>
		</object>
		<object name="hint_exit2" visible="0">
			<object name="glow" motion="hint_glow">
				<add_motion name="hint" first="0" last="4" length="2"/>
				<geometry name="sign" model="hint_exit" local="1 0 0 0 1 0 0 0 1 -32 -32 0"/>
			</object>
		</object>
		<object name="hint_exit3" visible="0">
			<object name="glow" motion="hint_glow">
				<add_motion name="hint" first="0" last="4" length="2"/>
				<geometry name="sign" model="hint_exit" local="1 0 0 0 1 0 0 0 1 -32 -32 0"/>
			</object>
		</object>
		<object name="hint_arrow" visible="0">
			<object name="bob" motion="pulse">
				<add_motion name="arrow" first="0" last="2" length="0.8" loop="true"/>
				<geometry name="shape" model="hint_arrow" local="1 0 0 0 1 0 0 0 1 -24 -64 0"/>
			</object>
		</object>
		<!-- The hidden-object scenes' own strip fills this in. -->
		<object name="ispy_text_parent" visible="0" motion="ispy_slide_up" local="1 0 0 0 1 0 0 0 1 0 0 -50">
			<add_motion name="ispy_open" first="0" last="1" length="0.4"/>
			<add_motion name="show" first="0" last="1" length="0.4"/>
			<add_motion name="ispy_close" first="1" last="2" length="0.4"/>
			<object name="ispy_panel">
				<geometry name="strip" model="ispy_strip"/>
				<text name="ispy_text_1" color="1 0.27 0.16 0.06" model="menu_button" font_id="0" alignment="lc" text="" motion="ispy_row" local="1 0 0 0 1 0 0 0 1 150 66 -2">
					<add_motion name="complete" first="0" last="1" length="0.4"/>
					<add_motion name="show" first="1" last="2" length="0.2"/>
				</text>
				<text name="ispy_text_2" color="1 0.27 0.16 0.06" model="menu_button" font_id="0" alignment="lc" text="" motion="ispy_row" local="1 0 0 0 1 0 0 0 1 340 66 -2">
					<add_motion name="complete" first="0" last="1" length="0.4"/>
					<add_motion name="show" first="1" last="2" length="0.2"/>
				</text>
				<text name="ispy_text_3" color="1 0.27 0.16 0.06" model="menu_button" font_id="0" alignment="lc" text="" motion="ispy_row" local="1 0 0 0 1 0 0 0 1 530 66 -2">
					<add_motion name="complete" first="0" last="1" length="0.4"/>
					<add_motion name="show" first="1" last="2" length="0.2"/>
				</text>
				<text name="ispy_text_4" color="1 0.27 0.16 0.06" model="menu_button" font_id="0" alignment="lc" text="" motion="ispy_row" local="1 0 0 0 1 0 0 0 1 720 66 -2">
					<add_motion name="complete" first="0" last="1" length="0.4"/>
					<add_motion name="show" first="1" last="2" length="0.2"/>
				</text>
				<text name="ispy_text_5" color="1 0.27 0.16 0.06" model="menu_button" font_id="0" alignment="lc" text="" motion="ispy_row" local="1 0 0 0 1 0 0 0 1 150 22 -2">
					<add_motion name="complete" first="0" last="1" length="0.4"/>
					<add_motion name="show" first="1" last="2" length="0.2"/>
				</text>
				<text name="ispy_text_6" color="1 0.27 0.16 0.06" model="menu_button" font_id="0" alignment="lc" text="" motion="ispy_row" local="1 0 0 0 1 0 0 0 1 340 22 -2">
					<add_motion name="complete" first="0" last="1" length="0.4"/>
					<add_motion name="show" first="1" last="2" length="0.2"/>
				</text>
				<text name="ispy_text_7" color="1 0.27 0.16 0.06" model="menu_button" font_id="0" alignment="lc" text="" motion="ispy_row" local="1 0 0 0 1 0 0 0 1 530 22 -2">
					<add_motion name="complete" first="0" last="1" length="0.4"/>
					<add_motion name="show" first="1" last="2" length="0.2"/>
				</text>
				<text name="ispy_text_8" color="1 0.27 0.16 0.06" model="menu_button" font_id="0" alignment="lc" text="" motion="ispy_row" local="1 0 0 0 1 0 0 0 1 720 22 -2">
					<add_motion name="complete" first="0" last="1" length="0.4"/>
					<add_motion name="show" first="1" last="2" length="0.2"/>
				</text>
				<!-- Closes the text list until the scenario restores it. -->
				<button name="ispy_back" model="gp_arrows_back" local="1 0 0 0 1 0 0 0 1 40 34 -2"/>
				<object name="menu_button"/>
				<button name="hint_button" model="hint_button" local="1 0 0 0 1 0 0 0 1 96 28 -1">
					<!-- The charge grows under the lantern while it fills; a sparkle shows it full. -->
					<object name="hint_animation" motion="grow" visible="0" local="1 0 0 0 1 0 0 0 1 8 -4 -1">
						<add_motion name="hint" first="0" last="1" length="1"/>
						<geometry name="bar" model="hint_charge"/>
						<object name="sparkle" motion="hint_glow" local="1 0 0 0 1 0 0 0 1 24 36 -1">
							<add_motion name="glow" first="0" last="4" length="1.2"/>
							<geometry name="star" model="gp_sparkle" local="1 0 0 0 1 0 0 0 1 -48 -48 0"/>
						</object>
					</object>
				</button>
			</object>
		</object>
	</resource>
	<!-- The options window opened from the game panel: the main menu's options, and the way back to the menu. -->
	<resource name="in_game_options" type="scene_resource">
		<object name="window_options" local="1 0 0 0 1 0 0 0 1 312 184 0">
			<geometry name="back" model="panel" local="1 0 0 0 1 0 0 0 1 0 0 5"/>
			<text name="title" color="1 0.27 0.16 0.06" model="area_title" font_id="0" alignment="cc" text_id="options_title" local="1 0 0 0 1 0 0 0 1 -20 340 -1"/>
			<text name="sound_label" color="1 0.27 0.16 0.06" model="menu_button" font_id="0" alignment="lc" text_id="options_sound" local="1 0 0 0 1 0 0 0 1 30 276 -1"/>
			<slider name="sound" min="0" max="100" cur="100" local="1 0 0 0 1 0 0 0 1 210 290 -1">
				<geometry name="track" object="tracker" model="slider_track"/>
				<button name="thumb" object="button" model="small_button" local="1 0 0 0 1 0 0 0 1 0 -8 -1"/>
				<button name="minus" model="small_button" local="1 0 0 0 1 0 0 0 1 -32 -8 0">
					<text name="label" model="small_button" font_id="0" alignment="cc" text="-" local="1 0 0 0 1 0 0 0 1 0 0 -1"/>
				</button>
				<button name="plus" model="small_button" local="1 0 0 0 1 0 0 0 1 128 -8 0">
					<text name="label" model="small_button" font_id="0" alignment="cc" text="+" local="1 0 0 0 1 0 0 0 1 0 0 -1"/>
				</button>
			</slider>
			<text name="music_label" color="1 0.27 0.16 0.06" model="menu_button" font_id="0" alignment="lc" text_id="options_music" local="1 0 0 0 1 0 0 0 1 30 216 -1"/>
			<slider name="music" min="0" max="100" cur="100" local="1 0 0 0 1 0 0 0 1 210 230 -1">
				<geometry name="track" object="tracker" model="slider_track"/>
				<button name="thumb" object="button" model="small_button" local="1 0 0 0 1 0 0 0 1 0 -8 -1"/>
				<button name="minus" model="small_button" local="1 0 0 0 1 0 0 0 1 -32 -8 0">
					<text name="label" model="small_button" font_id="0" alignment="cc" text="-" local="1 0 0 0 1 0 0 0 1 0 0 -1"/>
				</button>
				<button name="plus" model="small_button" local="1 0 0 0 1 0 0 0 1 128 -8 0">
					<text name="label" model="small_button" font_id="0" alignment="cc" text="+" local="1 0 0 0 1 0 0 0 1 0 0 -1"/>
				</button>
			</slider>
			<text name="fullscreen_label" color="1 0.27 0.16 0.06" model="menu_button" font_id="0" alignment="lc" text_id="options_fullscreen" local="1 0 0 0 1 0 0 0 1 30 154 -1"/>
			<checkbox name="fullscreen" model="check_box" local="1 0 0 0 1 0 0 0 1 330 160 -1"/>
			<text name="low_quality_label" color="1 0.27 0.16 0.06" model="menu_button" font_id="0" alignment="lc" text_id="options_low_quality" local="1 0 0 0 1 0 0 0 1 30 104 -1"/>
			<checkbox name="low_quality" model="check_box" local="1 0 0 0 1 0 0 0 1 330 110 -1"/>
			<button name="to_main_menu" model="menu_button" local="1 0 0 0 1 0 0 0 1 30 30 -1">
				<text name="label" model="menu_button" font_id="0" alignment="cc" text_id="options_to_main_menu" local="1 0 0 0 1 0 0 0 1 0 0 -1"/>
			</button>
			<button name="close" model="menu_button" local="1 0 0 0 1 0 0 0 1 210 30 -1">
				<text name="label" model="menu_button" font_id="0" alignment="cc" text_id="options_close" local="1 0 0 0 1 0 0 0 1 0 0 -1"/>
			</button>
		</object>
	</resource>
	<!-- The flash over the item two others become. -->
	<resource name="item_combine_sfx" type="scene_resource">
		<object name="burst" motion="combine_burst" local="1 0 0 0 1 0 0 0 1 0 0 -5">
			<add_motion name="combine" first="0" last="1" length="0.8"/>
			<geometry name="star" model="gp_sparkle" local="1 0 0 0 1 0 0 0 1 -48 -48 0"/>
		</object>
	</resource>
	<!-- The slots of a find page, which the collect-two list fills with the pictures of its kinds. -->
	<resource name="ispy_base" type="scene_resource">
		<geometry name="slot1" model="ispy_slot" local="1 0 0 0 1 0 0 0 1 14 6 -1"><text name="number" color="1 1 0.93 0.75" model="gp_count_area" font_id="0" alignment="cc" text="" local="1 0 0 0 1 0 0 0 1 68 64 -1"/></geometry>
		<geometry name="slot2" model="ispy_slot" local="1 0 0 0 1 0 0 0 1 120 6 -1"><text name="number" color="1 1 0.93 0.75" model="gp_count_area" font_id="0" alignment="cc" text="" local="1 0 0 0 1 0 0 0 1 68 64 -1"/></geometry>
		<geometry name="slot3" model="ispy_slot" local="1 0 0 0 1 0 0 0 1 226 6 -1"><text name="number" color="1 1 0.93 0.75" model="gp_count_area" font_id="0" alignment="cc" text="" local="1 0 0 0 1 0 0 0 1 68 64 -1"/></geometry>
		<geometry name="slot4" model="ispy_slot" local="1 0 0 0 1 0 0 0 1 332 6 -1"><text name="number" color="1 1 0.93 0.75" model="gp_count_area" font_id="0" alignment="cc" text="" local="1 0 0 0 1 0 0 0 1 68 64 -1"/></geometry>
	</resource>
</resources>
