<?xml version="1.0" encoding="UTF-8"?>
<resources>
	<resource name="l05_mg_wires" type="scene_resource">
		<geometry name="cut_frame" model="mg_wires_back" local="1 0 0 0 1 0 0 0 1 140 112 20">
			<object name="parent_dummy">
				<geometry name="point1" model="mg_fuse_1" local="1 0 0 0 1 0 0 0 1 60 390 -8"/>
				<geometry name="point2" model="mg_fuse_2" local="1 0 0 0 1 0 0 0 1 60 250 -8"/>
				<geometry name="point3" model="mg_fuse_3" local="1 0 0 0 1 0 0 0 1 60 110 -8"/>
			</object>
			<geometry name="place1" model="mg_fuse_socket_1" local="1 0 0 0 1 0 0 0 1 460 250 -4"/>
			<geometry name="place2" model="mg_fuse_socket_2" local="1 0 0 0 1 0 0 0 1 460 390 -4"/>
			<geometry name="place3" model="mg_fuse_socket_3" local="1 0 0 0 1 0 0 0 1 460 110 -4"/>
		</geometry>
		<geometry name="border" model="mg_frame" local="1 0 0 0 1 0 0 0 1 112 84 0">
			<button name="close" model="mg_close" local="1 0 0 0 1 0 0 0 1 752 556 -1"/>
			<button name="skip" model="mg_skip" local="1 0 0 0 1 0 0 0 1 640 -4 -1"/>
			<geometry name="skip_bar" model="mg_skip_bar" motion="grow" local="1 0 0 0 1 0 0 0 1 640 34 -1">
				<add_motion name="fill" first="0" last="1" length="20"/>
			</geometry>
			<text name="description" color="1 0.95 0.85 1" model="gp_tab" font_id="0" alignment="cc" text="" local="1 0 0 0 1 0 0 0 1 40 0 -1"/>
		</geometry>
	</resource>
	<resource name="l08_2_mg_coins" type="scene_resource">
		<geometry name="background" model="mg_coins_back" local="1 0 0 0 1 0 0 0 1 140 112 20"/>
		<object name="cut_frame">
			<object name="parent_dummy">
				<geometry name="point5" model="mg_coin_5" local="1 0 0 0 1 0 0 0 1 170 200 -8"/>
				<geometry name="point9" model="mg_coin_9" local="1 0 0 0 1 0 0 0 1 260 200 -8"/>
				<geometry name="point1" model="mg_coin_1" local="1 0 0 0 1 0 0 0 1 350 200 -8"/>
				<geometry name="point7" model="mg_coin_7" local="1 0 0 0 1 0 0 0 1 170 340 -8"/>
				<geometry name="point3" model="mg_coin_3" local="1 0 0 0 1 0 0 0 1 260 340 -8"/>
				<geometry name="point8" model="mg_coin_8" local="1 0 0 0 1 0 0 0 1 350 340 -8"/>
				<geometry name="point2" model="mg_coin_2" local="1 0 0 0 1 0 0 0 1 170 480 -8"/>
				<geometry name="point6" model="mg_coin_6" local="1 0 0 0 1 0 0 0 1 260 480 -8"/>
				<geometry name="point4" model="mg_coin_4" local="1 0 0 0 1 0 0 0 1 350 480 -8"/>
			</object>
		</object>
		<geometry name="place1" model="mg_coin_place_1" local="1 0 0 0 1 0 0 0 1 500 501 10"/>
		<geometry name="place2" model="mg_coin_place_2" local="1 0 0 0 1 0 0 0 1 610 501 10"/>
		<geometry name="place3" model="mg_coin_place_3" local="1 0 0 0 1 0 0 0 1 720 501 10"/>
		<geometry name="place4" model="mg_coin_place_4" local="1 0 0 0 1 0 0 0 1 500 346 10"/>
		<geometry name="place5" model="mg_coin_place_5" local="1 0 0 0 1 0 0 0 1 610 346 10"/>
		<geometry name="place6" model="mg_coin_place_6" local="1 0 0 0 1 0 0 0 1 720 346 10"/>
		<geometry name="place7" model="mg_coin_place_7" local="1 0 0 0 1 0 0 0 1 500 191 10"/>
		<geometry name="place8" model="mg_coin_place_8" local="1 0 0 0 1 0 0 0 1 610 191 10"/>
		<geometry name="place9" model="mg_coin_place_9" local="1 0 0 0 1 0 0 0 1 720 191 10"/>
		<geometry name="complete1" model="mg_coin_sign" local="1 0 0 0 1 0 0 0 1 840 522 10"/>
		<geometry name="complete2" model="mg_coin_sign" local="1 0 0 0 1 0 0 0 1 840 367 10"/>
		<geometry name="complete3" model="mg_coin_sign" local="1 0 0 0 1 0 0 0 1 840 212 10"/>
		<geometry name="border" model="mg_frame" local="1 0 0 0 1 0 0 0 1 112 84 0">
			<button name="close" model="mg_close" local="1 0 0 0 1 0 0 0 1 752 556 -1"/>
			<button name="skip" model="mg_skip" local="1 0 0 0 1 0 0 0 1 640 -4 -1"/>
			<geometry name="skip_bar" model="mg_skip_bar" motion="grow" local="1 0 0 0 1 0 0 0 1 640 34 -1">
				<add_motion name="fill" first="0" last="1" length="20"/>
			</geometry>
			<text name="description" color="1 0.95 0.85 1" model="gp_tab" font_id="0" alignment="cc" text="" local="1 0 0 0 1 0 0 0 1 40 0 -1"/>
		</geometry>
	</resource>
	<resource name="l03_1_mg_bomb" type="scene_resource">
		<object name="inventory">
			<geometry name="key" model="mg_key_item" local="1 0 0 0 1 0 0 0 1 170 300 -8"/>
		</object>
		<button name="left" model="mg_arrow_left" local="1 0 0 0 1 0 0 0 1 160 130 -8"/>
		<button name="right" model="mg_arrow_right" local="1 0 0 0 1 0 0 0 1 808 130 -8"/>
		<geometry name="border" model="mg_frame" local="1 0 0 0 1 0 0 0 1 112 84 0">
			<button name="close" model="mg_close" local="1 0 0 0 1 0 0 0 1 752 556 -1"/>
			<button name="skip" model="mg_skip" local="1 0 0 0 1 0 0 0 1 640 -4 -1"/>
			<geometry name="skip_bar" model="mg_skip_bar" motion="grow" local="1 0 0 0 1 0 0 0 1 640 34 -1">
				<add_motion name="fill" first="0" last="1" length="20"/>
			</geometry>
			<text name="description" color="1 0.95 0.85 1" model="gp_tab" font_id="0" alignment="cc" text="" local="1 0 0 0 1 0 0 0 1 40 0 -1"/>
		</geometry>
	</resource>
	<resource name="l03_1_mg_bomb_game" type="scene_resource">
		<!-- The arrows turn the view: rotate_4 to rotate_6 on by a third, rotate_1 to rotate_3 back. -->
		<camera name="camera" ortho="true" motion="mg_bomb_turn" local="1 0 0 0 1 0 0 0 1 0 0 -1800">
			<add_motion name="rotate_4" first="0" last="1" length="0.6"/>
			<add_motion name="rotate_5" first="1" last="2" length="0.6"/>
			<add_motion name="rotate_6" first="2" last="3" length="0.6"/>
			<add_motion name="rotate_1" first="3" last="4" length="0.6"/>
			<add_motion name="rotate_2" first="4" last="5" length="0.6"/>
			<add_motion name="rotate_3" first="5" last="6" length="0.6"/>
		</camera>
		<geometry name="parent" model="mg_toy" local="1 0 0 0 1 0 0 0 1 302 130 10">
			<object name="teddy">
				<text name="counter_red" color="1 0.45 0.35 1" model="mg_counter" font_id="0" alignment="cc" text="" local="1 0 0 0 1 0 0 0 1 96 370 -2"/>
				<text name="counter_blue" color="0.5 0.7 1 1" model="mg_counter" font_id="0" alignment="cc" text="" local="1 0 0 0 1 0 0 0 1 166 370 -2"/>
				<text name="counter_green" color="0.5 1 0.55 1" model="mg_counter" font_id="0" alignment="cc" text="" local="1 0 0 0 1 0 0 0 1 236 370 -2"/>
				<geometry name="keyhole" model="mg_keyhole" local="1 0 0 0 1 0 0 0 1 166 226 -4"/>
			</object>
		</geometry>
		<geometry name="key" model="mg_lock_key" visible="false" local="1 0 0 0 1 0 0 0 1 468 356 4"/>
		<geometry name="thread" model="mg_thread" local="1 0 0 0 1 0 0 0 1 442 340 5"/>
		<geometry name="patch" model="mg_patch" local="1 0 0 0 1 0 0 0 1 330 420 5"/>
		<geometry name="wire_main_00" model="mg_wire_main" local="1 0 0 0 1 0 0 0 1 380 150 5"/>
		<geometry name="wire_main_01" model="mg_wire_main" local="1 0 0 0 1 0 0 0 1 520 150 5"/>
		<object name="wires_red_1" motion="fade">
			<add_motion name="wire_show" first="0" last="1" length="0.4"/>
			<add_motion name="wire_cut" first="2" last="3" length="0.4"/>
			<geometry name="wire_red_00" model="mg_wire_red" local="1 0 0 0 1 0 0 0 1 330 180 5"/>
			<geometry name="wire_red_01" model="mg_wire_red" local="1 0 0 0 1 0 0 0 1 420 180 5"/>
		</object>
		<object name="wires_red_2" motion="fade">
			<add_motion name="wire_show" first="0" last="1" length="0.4"/>
			<add_motion name="wire_cut" first="2" last="3" length="0.4"/>
			<geometry name="wire_red_02" model="mg_wire_red" local="1 0 0 0 1 0 0 0 1 520 180 5"/>
			<geometry name="wire_red_03" model="mg_wire_red" local="1 0 0 0 1 0 0 0 1 610 180 5"/>
		</object>
		<object name="wires_red_3" motion="fade">
			<add_motion name="wire_show" first="0" last="1" length="0.4"/>
			<add_motion name="wire_cut" first="2" last="3" length="0.4"/>
			<geometry name="wire_red_04" model="mg_wire_red" local="1 0 0 0 1 0 0 0 1 330 202 5"/>
			<geometry name="wire_red_05" model="mg_wire_red" local="1 0 0 0 1 0 0 0 1 420 202 5"/>
		</object>
		<object name="wires_red_4" motion="fade">
			<add_motion name="wire_show" first="0" last="1" length="0.4"/>
			<add_motion name="wire_cut" first="2" last="3" length="0.4"/>
			<geometry name="wire_red_06" model="mg_wire_red" local="1 0 0 0 1 0 0 0 1 520 202 5"/>
			<geometry name="wire_red_07" model="mg_wire_red" local="1 0 0 0 1 0 0 0 1 610 202 5"/>
		</object>
		<object name="wires_green_1" motion="fade">
			<add_motion name="wire_show" first="0" last="1" length="0.4"/>
			<add_motion name="wire_cut" first="2" last="3" length="0.4"/>
			<geometry name="wire_green_00" model="mg_wire_green" local="1 0 0 0 1 0 0 0 1 330 224 5"/>
			<geometry name="wire_green_01" model="mg_wire_green" local="1 0 0 0 1 0 0 0 1 420 224 5"/>
		</object>
		<object name="wires_green_2" motion="fade">
			<add_motion name="wire_show" first="0" last="1" length="0.4"/>
			<add_motion name="wire_cut" first="2" last="3" length="0.4"/>
			<geometry name="wire_green_02" model="mg_wire_green" local="1 0 0 0 1 0 0 0 1 520 224 5"/>
			<geometry name="wire_green_03" model="mg_wire_green" local="1 0 0 0 1 0 0 0 1 610 224 5"/>
		</object>
		<object name="wires_green_3" motion="fade">
			<add_motion name="wire_show" first="0" last="1" length="0.4"/>
			<add_motion name="wire_cut" first="2" last="3" length="0.4"/>
			<geometry name="wire_green_04" model="mg_wire_green" local="1 0 0 0 1 0 0 0 1 330 246 5"/>
			<geometry name="wire_green_05" model="mg_wire_green" local="1 0 0 0 1 0 0 0 1 420 246 5"/>
		</object>
		<object name="wires_green_4" motion="fade">
			<add_motion name="wire_show" first="0" last="1" length="0.4"/>
			<add_motion name="wire_cut" first="2" last="3" length="0.4"/>
			<geometry name="wire_green_06" model="mg_wire_green" local="1 0 0 0 1 0 0 0 1 520 246 5"/>
			<geometry name="wire_green_07" model="mg_wire_green" local="1 0 0 0 1 0 0 0 1 610 246 5"/>
		</object>
		<object name="wires_blue_1" motion="fade">
			<add_motion name="wire_show" first="0" last="1" length="0.4"/>
			<add_motion name="wire_cut" first="2" last="3" length="0.4"/>
			<geometry name="wire_blue_00" model="mg_wire_blue" local="1 0 0 0 1 0 0 0 1 330 268 5"/>
			<geometry name="wire_blue_01" model="mg_wire_blue" local="1 0 0 0 1 0 0 0 1 420 268 5"/>
		</object>
		<object name="wires_blue_2" motion="fade">
			<add_motion name="wire_show" first="0" last="1" length="0.4"/>
			<add_motion name="wire_cut" first="2" last="3" length="0.4"/>
			<geometry name="wire_blue_02" model="mg_wire_blue" local="1 0 0 0 1 0 0 0 1 520 268 5"/>
			<geometry name="wire_blue_03" model="mg_wire_blue" local="1 0 0 0 1 0 0 0 1 610 268 5"/>
		</object>
		<object name="wires_blue_3" motion="fade">
			<add_motion name="wire_show" first="0" last="1" length="0.4"/>
			<add_motion name="wire_cut" first="2" last="3" length="0.4"/>
			<geometry name="wire_blue_04" model="mg_wire_blue" local="1 0 0 0 1 0 0 0 1 330 290 5"/>
			<geometry name="wire_blue_05" model="mg_wire_blue" local="1 0 0 0 1 0 0 0 1 420 290 5"/>
		</object>
		<object name="wires_blue_4" motion="fade">
			<add_motion name="wire_show" first="0" last="1" length="0.4"/>
			<add_motion name="wire_cut" first="2" last="3" length="0.4"/>
			<geometry name="wire_blue_06" model="mg_wire_blue" local="1 0 0 0 1 0 0 0 1 520 290 5"/>
			<geometry name="wire_blue_07" model="mg_wire_blue" local="1 0 0 0 1 0 0 0 1 610 290 5"/>
		</object>
		<object name="wires_blue_5" motion="fade">
			<add_motion name="wire_show" first="0" last="1" length="0.4"/>
			<add_motion name="wire_cut" first="2" last="3" length="0.4"/>
			<geometry name="wire_blue_08" model="mg_wire_blue" local="1 0 0 0 1 0 0 0 1 330 312 5"/>
			<geometry name="wire_blue_09" model="mg_wire_blue" local="1 0 0 0 1 0 0 0 1 420 312 5"/>
		</object>
		<scene_light name="omni01" diffuse="1 1 1" local="1 0 0 0 1 0 0 0 1 512 384 -400"/>
	</resource>
	<resource name="l05_mg_basement" type="scene_resource">
		<geometry name="background" model="mg_basement_back" local="1 0 0 0 1 0 0 0 1 140 112 20"/>
		<object name="start" local="1 0 0 0 1 0 0 0 1 188 158 -6"/>
		<geometry name="walker" model="mg_walker" local="1 0 0 0 1 0 0 0 1 188 158 -6"/>
		<geometry name="col1" model="mg_crate_v" local="1 0 0 0 1 0 0 0 1 330 112 0"/>
		<geometry name="col2" model="mg_crate_h" local="1 0 0 0 1 0 0 0 1 420 420 0"/>
		<geometry name="col3" model="mg_crate_v" local="1 0 0 0 1 0 0 0 1 600 250 0"/>
		<geometry name="col4" model="mg_crate_h" local="1 0 0 0 1 0 0 0 1 140 560 0"/>
		<geometry name="crash" model="mg_crash" visible="false" local="1 0 0 0 1 0 0 0 1 188 158 -8"/>
		<geometry name="dark" model="mg_dark" local="1 0 0 0 1 0 0 0 1 140 112 -10"/>
		<geometry name="finish" model="mg_finish" local="1 0 0 0 1 0 0 0 1 760 540 2"/>
		<geometry name="border" model="mg_frame" local="1 0 0 0 1 0 0 0 1 112 84 0">
			<button name="close" model="mg_close" local="1 0 0 0 1 0 0 0 1 752 556 -1"/>
			<button name="skip" model="mg_skip" local="1 0 0 0 1 0 0 0 1 640 -4 -1"/>
			<geometry name="skip_bar" model="mg_skip_bar" motion="grow" local="1 0 0 0 1 0 0 0 1 640 34 -1">
				<add_motion name="fill" first="0" last="1" length="20"/>
			</geometry>
			<text name="description" color="1 0.95 0.85 1" model="gp_tab" font_id="0" alignment="cc" text="" local="1 0 0 0 1 0 0 0 1 40 0 -1"/>
		</geometry>
	</resource>
	<resource name="minigame_effect" type="scene_resource">
		<geometry name="well_done" model="mg_victory" motion="fade" local="1 0 0 0 1 0 0 0 1 302 304 0">
			<add_motion name="appear" first="0" last="1" length="0.4"/>
			<add_motion name="working" first="1" last="2" length="1"/>
			<add_motion name="disappear" first="2" last="3" length="0.4"/>
		</geometry>
	</resource>
</resources>
